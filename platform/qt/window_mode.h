// Whether the engine plays full screen, as the original did, or in a desktop window; the
// player's choice is kept in a small file of the engine's own in the settings folder.
#pragma once

#include <string>

namespace tamrik::qt {

struct WindowMode {
  bool windowed = false;  // the first run plays full screen
  int width = 1024;       // size of the desktop window
  int height = 768;
};

std::string WindowModeFile();  // SettingsFolder() + "tamrik-window.ini"
WindowMode LoadWindowMode();
void SaveWindowMode(const WindowMode& mode);

}  // namespace tamrik::qt
