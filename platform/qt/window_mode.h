// Whether the engine plays full screen, as the original did, or in a desktop window, and
// where the desktop window stands. The player's choice is the window's part of the engine's
// options (engine/shell/options.h), which alone reads and writes the options file; the
// smallest client area is the display layout's (engine/graphics/display_layout.h), and its
// place on the screen the window placement's (engine/graphics/window_placement.h).
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "engine/shell/options.h"

namespace tamrik::qt {

struct WindowMode {
  bool windowed = false;  // the first run plays full screen
  int width = 0;          // client size of the desktop window; 0 x 0 until the player has
  int height = 0;         // had one: the first one holds the picture
};

// The window's part of the options, and the options with the window's mode and size.
WindowMode WindowModeOf(const EngineOptions& options);
EngineOptions WithWindowMode(EngineOptions options, const WindowMode& mode);
// The mode kept in the options file.
WindowMode LoadWindowMode();

// The smallest client area of the desktop window for a picture of this size on it in the
// display mode (SmallestClient of the display layout).
QSize SmallestClient(QSize picture, DisplayMode mode = DisplayMode::Original);

}  // namespace tamrik::qt
