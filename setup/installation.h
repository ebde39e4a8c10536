// Where an installation lives. The player's own game is recorded in MORVANE.INI of the
// settings folder and installed by default under the desktop's data folder, as the original
// did; the bundled demo title has a settings folder and a default install folder of its own
// ("tamrik-demo/" inside each), so that trying it never touches the player's installation,
// its settings file or its slot files. The engine started for an installation is told its
// settings folder (TAMRIK_WINDIR).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/save/game_folder.h"
#include "setup/game_identity.h"

namespace tamrik::setup {

// The engine program's file name, in the medium's game folder and in the install folder.
std::string_view EngineFile();

// The settings key under which the installer records where it found the medium (the game
// folder, or the disc image); the engine ignores it.
inline constexpr std::string_view kMediumKey = "MediumPath";

inline constexpr std::string_view kDemoFolder = "tamrik-demo/";

// The folders follow the environment at the moment they are asked for.
struct Installation {
  bool demo = false;
  std::string settings_folder() const;  // ends in '/'
  std::string default_parent() const;   // the folder the form offers to install into
  std::string SettingsFile() const;
};

Installation PlayerInstallation();
Installation DemoInstallation();
Installation InstallationFor(bool demo);

// The desktop's folder for programs' data: $XDG_DATA_HOME, else ~/.local/share; without a
// usable home, the current folder. Ends in '/'.
std::string DataHome();

// A key of where's settings file (section TAMRIK); "x" when it has none.
std::string ReadSetting(const Installation& where, std::string_view key);

// The install folder that where's settings file records, when its engine is still there (an
// install folder without its engine is an installation that is gone); nullopt when none.
std::optional<std::string> InstalledFolder(const Installation& where);

// The game an install folder (ending in '/') belongs to: its record, else (an installation
// from before games were recorded) the game of the medium that the settings file naming
// that folder records; nullopt when neither tells.
std::optional<GameId> InstalledGame(const std::string& instdir);

// The folder the form starts in: where's default parent, made when missing; the home folder
// when it cannot be made. Never the root folder.
std::string PrepareDefaultParent(const Installation& where);

}  // namespace tamrik::setup
