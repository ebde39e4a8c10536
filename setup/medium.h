// Finding the game medium: a folder holding the game folder TAMRIK/ (a mounted disc, a copy
// of one, this project's own medium), the game folder itself, or a disc image of one. A
// medium is recognised by the start-up slot file DATA00 with the slot signature in its game
// folder, with names in any letter case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/volumes.h"

namespace tamrik::setup {

// The original medium's engine, a Windows program: never copied, never started.
inline constexpr std::string_view kOriginalEngine = "TAMRIK.EXE";

enum class MediumKind { Folder, Image };

// Where the medium was found.
enum class MediumOrigin {
  BesideProgram,
  CommandLine,
  MountedVolume,
  InstalledDemo,
  Chosen,
  Recorded
};

struct Medium {
  MediumKind kind = MediumKind::Folder;
  // Folder: the game folder, ending in '/'. Image: the image file.
  std::string path;
  // Image: the game folder's path inside the image, ending in '/' (its case as stored).
  std::string inner;
  MediumOrigin origin = MediumOrigin::CommandLine;
  bool original_engine = false;  // the game folder holds TAMRIK.EXE
  bool our_engine = false;       // the game folder holds this project's engine
  bool removable = false;        // a disc or a removable volume
};

// The game folder (ending in '/') in folder: folder/TAMRIK/ or folder itself, whichever holds
// a signed DATA00, names matched case-insensitively; nullopt when neither does.
std::optional<std::string> GameFolderIn(const std::string& folder);

// The medium at path: a folder holding TAMRIK/, the TAMRIK/ folder itself, or a disc image
// file. Nullopt when path holds no game; error (when given) then says why.
std::optional<Medium> OpenMedium(const std::string& path, MediumOrigin origin,
                                 std::string* error = nullptr);

// Whether a mounted volume is a disc or removable: an optical file system, an optical
// drive, or a mount under /media or /run/media.
bool IsRemovable(const Volume& volume);

// Every mounted volume (pseudo file systems and network shares left out) whose root holds a
// game, in mount order; and the first of them.
std::vector<Medium> FindAllOnMountedVolumes(const std::vector<Volume>& mounts);
std::optional<Medium> FindOnMountedVolumes(const std::vector<Volume>& mounts);

// Everything searched for a medium, in this order: a path from the command line, the TAMRIK/
// folder beside the program, the mounted volumes, the demo title installed with the
// programs (<prefix>/share/tamrik/ for a program in <prefix>/bin/).
struct MediumSearch {
  std::string program_folder;
  std::optional<std::string> given;
  std::vector<Volume> mounts;
};

// The medium found first, or nullopt. A path given that holds no game is not passed over:
// nullopt then, with error saying why.
std::optional<Medium> FindMedium(const MediumSearch& search, std::string* error = nullptr);

// The installed demo title's folder for a program folder: <prefix>/share/tamrik/.
std::string InstalledDemoFolder(const std::string& program_folder);

// Bytes that a copy of the medium's game folder to disk takes (every file but the engines).
struct GameFile {
  std::string relative;  // inside the game folder; folders end in '/'
  std::uint64_t size = 0;
};
// Whether a path inside the game folder is an engine program that is never copied with the
// game: the original TAMRIK.EXE, or this project's engine.
bool IsEngineFile(const std::string& relative);
// The game folder's files and folders as a copy to disk takes them; nullopt when it cannot be
// read (error says why).
std::optional<std::vector<GameFile>> GameFiles(const Medium& medium, std::string* error = nullptr);
std::uint64_t TotalSize(const std::vector<GameFile>& files);

}  // namespace tamrik::setup
