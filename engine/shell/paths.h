// Names of the data folders and the files in them.
#pragma once

#include <string>
#include <string_view>

namespace tamrik {

struct Engine;
class Surface;

inline constexpr std::string_view SNDDIR = "SOUND/";
inline constexpr std::string_view SNXDIR = "SNX/";
inline constexpr std::string_view BMPDIR = "CG/";
inline constexpr std::string_view CSRDIR = "CURSOR/";

inline constexpr std::string_view kSettingsFile = "MORVANE.INI";
inline constexpr std::string_view kSettingsSection = "TAMRIK";

// DatPath + folder + name, cut to 255 bytes as the original's short strings are. The name
// comes from scenario data in Shift-JIS and is converted for the file system.
std::string DataFile(Engine& e, std::string_view folder, std::string_view sjis_name);

// Loads a picture of the data folder into a surface; false (surface unchanged) on failure.
bool LoadPicture(Engine& e, Surface& into, const std::string& path);

// Loads a picture, and on failure shows the error box naming the file.
bool LoadPictureOrReport(Engine& e, Surface& into, const std::string& path);

// The error box for a data file that cannot be opened.
void ReportFileError(Engine& e, const std::string& path);

}  // namespace tamrik
