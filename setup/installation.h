// Where an installation lives. The player's own game is recorded in MORVANE.INI of the
// settings folder and installed by default under the desktop's data folder, as the original
// did; the bundled demo title has a settings folder and a default install folder of its own
// ("tamrik-demo/" inside each), so that trying it never touches the player's installation,
// its settings file or its slot files. The engine started for an installation is told its
// settings folder (TAMRIK_WINDIR).
#pragma once

#include <string>
#include <string_view>

namespace tamrik::setup {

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

// The folder the form starts in: where's default parent, made when missing; the home folder
// when it cannot be made. Never the root folder.
std::string PrepareDefaultParent(const Installation& where);

}  // namespace tamrik::setup
