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

// DatPath + folder + name, at most 255 bytes before conversion as a short string holds.
// The name comes from scenario data in Shift-JIS: it is cut in those bytes, never inside a
// character, then converted for the file system (bytes that do not decode become U+FFFD).
std::string DataFile(Engine& e, std::string_view folder, std::string_view sjis_name);

// Loads a picture of the data folder into a surface; false (surface unchanged) on failure.
bool LoadPicture(Engine& e, Surface& into, const std::string& path);

// Loads a picture, and on failure shows the error box naming the file.
bool LoadPictureOrReport(Engine& e, Surface& into, const std::string& path);

// The error box for a data file that cannot be opened.
void ReportFileError(Engine& e, const std::string& path);

}  // namespace tamrik
