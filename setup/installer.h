// setup: the installer (installed as tamrik-setup): finding the medium and reading disc
// images, the copy plan and the copy to disk, and the launcher; the logic without widgets
// (tamrik_setup_logic) and its form.
//
// The installer's logic, free of widgets: where the game goes, which files it copies in which
// order and what it records in the settings file. Starting the installed game is the
// launcher's (launcher.h); the installer hands over to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"
#include "setup/file_copy.h"
#include "setup/free_space.h"
#include "setup/game_copy.h"
#include "setup/game_identity.h"
#include "setup/installation.h"
#include "setup/launcher.h"
#include "setup/medium.h"
#include "setup/messages.h"
#include "setup/volumes.h"

namespace tamrik::setup {

// The chosen folder with a '/' added when it has none, then the game folder.
std::string InstallFolder(std::string chosen);

struct CopyStep {
  std::string source;
  std::string destination;
  bool executable = false;  // the engine: keeps the source's run bits
};

// The nine files of an installation in their order: DATA00, DATA01 to DATA06 and DATAFF, all
// copied from the game folder's DATA00, then this project's engine from engine.
std::vector<CopyStep> CopyPlan(const std::string& srcdir, const std::string& instdir,
                               const std::string& engine);

// Whether a slot file holds a game worth keeping: 1088 bytes that begin with the slot
// signature.
bool IsValidSlotFile(const std::string& file);
// Whether a slot file holds a game the player saved (a valid slot whose stored variable 0 is
// 0; the copies of DATA00 that an installation makes list as empty).
bool HoldsSavedGame(const std::string& file);

// Moves the player slots DATA01 to DATA06 of instdir that hold saved games into a new folder
// "SAVES-<label>" (numbered when taken) inside instdir. Returns that folder, or "" when no
// slot held a saved game; nullopt when a slot could not be moved (nothing is lost then: the
// slots not moved stay where they were).
std::optional<std::string> MoveSavesAside(const std::string& instdir, const std::string& label);

// This project's engine program: the one beside the installer's own program (an
// installation of the programs), else the one in the game folder beside it or in the
// medium's game folder (a medium that this project built). Never the original TAMRIK.EXE.
std::string EngineSource(const std::string& program_folder, const std::optional<Medium>& medium);

// What a handler leaves the installer to do next.
enum class Next { Stay, End };

class Installer {
 public:
  // Installs from the game folder TAMRIK/ beside the installer's own program (program_folder,
  // ending in '/'), as it stands.
  Installer(Dialogs& dialogs, ProcessStarter& starter, const std::string& program_folder);
  // Installs from medium (none: the launcher may still find one) with the engine program.
  Installer(Dialogs& dialogs, ProcessStarter& starter, std::optional<Medium> medium,
            std::string engine);

  const std::string& srcdir() const { return srcdir_; }
  const std::string& instdir() const { return instdir_; }
  // This project's engine program that an installation copies.
  std::string engine() const;
  const std::optional<Medium>& medium() const { return medium_; }
  // The game on the medium (nullopt: no medium, or one that cannot be read).
  const std::optional<GameId>& game() const { return game_; }
  // Sets the medium, and with it the installation it goes into (the demo title's own, or
  // the player's).
  void SetMedium(std::optional<Medium> medium);
  const Installation& installation() const { return installation_; }
  std::int64_t freemb() const { return freemb_; }
  // The installation's settings file.
  std::string SettingsFile() const { return installation_.SettingsFile(); }

  // Where the launcher looks for a medium that moved (the machine's mount table by default).
  void SetMountTable(std::function<std::vector<Volume>()> mounts) { mounts_ = std::move(mounts); }
  // Told how the copy of the game to disk goes; false cancels it.
  void SetCopyProgress(CopyProgress progress) { progress_ = std::move(progress); }
  // Told when the copy of the game to disk has ended, however it ended, before anything is
  // said about it.
  void SetCopyEnded(std::function<void()> ended) { copy_ended_ = std::move(ended); }

  // Whether the whole game folder is copied to disk; a disc image always is.
  bool copy_to_disk() const;
  void SetCopyToDisk(bool copy) { copy_to_disk_ = copy; }
  // The copy's default: on for a disc image and a disc or removable volume.
  bool CopyToDiskByDefault() const;
  // Bytes an installation writes: the slot files, the engine and, when copying, the game.
  std::uint64_t NeededBytes();
  // Whether this run completed an installation (the install folder is recorded).
  bool installed() const { return installed_; }

  // Starts the installed game as the launcher does (launcher.h) with this installer's medium;
  // false when nothing is installed.
  bool StartGame();
  // Whether the player named the medium (on the command line): a request to install it, so
  // the installer never starts an installed game in its place.
  bool medium_named() const;
  // For a named medium whose installation is already made, tells the player what that
  // installation holds (this same game, another one, or one it cannot tell) and where, then
  // next: what installing the named medium takes. Says nothing otherwise.
  void TellAboutNamedMedium(std::string_view next);
  // Reads the free space of the volume whose root is shown in the drive box.
  void UpdateFreeSpace(const std::string& drive_root);
  // The Start button, with the folder selected in the folder list.
  Next Button1Click(const std::string& chosen_folder);
  // The abort button.
  Next Button2Click();
  // Copies one file and reports a failure to the player. Done: go on with the next file;
  // Stop: the handler stops and the form stays; End: the installer ends.
  enum class Copy { Done, Stop, End };
  Copy CopyOneFile(const std::string& src, const std::string& dst, bool executable = false);

 private:
  // Copies the game to instdir's copy folder; false (reported) when it did not complete.
  bool CopyGame();

  Dialogs& dialogs_;
  ProcessStarter& starter_;
  std::optional<Medium> medium_;
  std::optional<GameId> game_;
  Installation installation_ = PlayerInstallation();
  std::string engine_;  // given; else looked for from program_folder_ when needed
  std::string program_folder_;
  std::string srcdir_;
  std::string instdir_;
  std::int64_t freemb_ = 0;
  std::uint64_t free_bytes_ = 0;
  std::optional<bool> copy_to_disk_;
  std::optional<std::uint64_t> game_bytes_;
  bool installed_ = false;
  std::function<std::vector<Volume>()> mounts_ = ReadMountTable;
  CopyProgress progress_ = [](std::uint64_t, std::uint64_t) { return true; };
  std::function<void()> copy_ended_ = [] {};
};

}  // namespace tamrik::setup
