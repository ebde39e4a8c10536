// Whether the engine plays full screen, as the original did, or in a desktop window; the
// player's choice is kept in a small file of the engine's own in the settings folder.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>

namespace tamrik::qt {

struct WindowMode {
  bool windowed = false;  // the first run plays full screen
  int width = 0;          // client size of the desktop window; 0 x 0 until the player has
  int height = 0;         // had one: the first one fits the picture to the screen
};

std::string WindowModeFile();  // SettingsFolder() + "tamrik-window.ini"
WindowMode LoadWindowMode();
void SaveWindowMode(const WindowMode& mode);

// The smallest client area of the desktop window: the picture at its current scale, and at
// least the logical canvas of 640 x 480, which holds every panel.
QSize SmallestClient(QSize picture);
// The largest client area whose frame fits the screen's work area.
QSize LargestClient(const QRect& work_area, const QMargins& frame);
// The client rectangle (screen coordinates) of the desktop window: the size wanted (0 x 0:
// the smallest), no smaller than the smallest and no larger than the largest client area,
// at the client position wanted or else centred. The frame always stays inside the work area.
QRect PlaceDesktopWindow(const QRect& work_area, const QMargins& frame, QSize wanted,
                         QSize smallest, std::optional<QPoint> top_left);

}  // namespace tamrik::qt
