// The launcher: starting an installed game without a window. It finds the installation
// (the demo title's own, or the player's), the data folder that holds that installation's
// own game, records it as DatPath and starts the installed engine.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "setup/installation.h"
#include "setup/medium.h"
#include "setup/volumes.h"

namespace tamrik::setup {

// Starts a program detached from the installer, as the shell's "open" does.
class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts program with its settings folder (TAMRIK_WINDIR) set; false when the program could
  // not be started.
  virtual bool Start(const std::string& program, const std::string& settings_folder) = 0;
};

class Launcher {
 public:
  // medium: the one the installer found (none: the launcher may still find one).
  Launcher(Dialogs& dialogs, ProcessStarter& starter, std::optional<Medium> medium);

  // Where the launcher looks for a medium that moved (the machine's mount table by default).
  void SetMountTable(std::function<std::vector<Volume>()> mounts) { mounts_ = std::move(mounts); }

  // When the installation's settings file names an install folder that holds the engine,
  // records the data folder (the copy on disk, else a medium holding the installed game) and
  // starts the installed engine; true then. When no data folder is found, asks for the disc
  // (or says that the disc found is another game), true too. False: nothing is installed.
  // The installed demo title, found only because nothing else was, gives way to the
  // player's installation.
  bool StartGame();

 private:
  // The data folder a launch of the installation in exe_path uses, in this order: the game's
  // copy on disk; the recorded medium if it still holds the installed game; a medium found
  // (the installer's, a mounted volume) that holds it. Nullopt when none does; other_game
  // then tells whether a medium of another game was found.
  std::optional<std::string> DataFolder(const Installation& where, const std::string& exe_path,
                                        bool* other_game);

  Dialogs& dialogs_;
  ProcessStarter& starter_;
  std::optional<Medium> medium_;
  std::optional<GameId> medium_game_;  // the game on medium_, read once per start
  std::function<std::vector<Volume>()> mounts_ = ReadMountTable;
};

}  // namespace tamrik::setup
