// Whether the engine plays full screen, as the original did, or in a desktop window; the
// player's choice is kept in the [Window] section of the engine's options file.
#pragma once

#include <string>

namespace tamrik::qt {

struct WindowMode {
  bool windowed = false;  // the first run plays full screen
  int width = 1024;       // size of the desktop window
  int height = 768;
};

std::string WindowModeFile();  // OptionsFile()
WindowMode LoadWindowMode();
void SaveWindowMode(const WindowMode& mode);

}  // namespace tamrik::qt
