#include "platform/qt/window_mode.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/files.h"
#include "engine/platform/profile.h"

namespace tamrik::qt {
namespace {

constexpr const char* kSection = "Window";

int ReadSize(const std::string& file, const char* key, int fallback) {
  const std::string v = ReadProfileString(file, kSection, key, "");
  const int n = std::atoi(v.c_str());
  return n >= 200 && n <= 16384 ? n : fallback;
}

}  // namespace

std::string WindowModeFile() { return SettingsFolder() + "tamrik-window.ini"; }

WindowMode LoadWindowMode() {
  const std::string file = WindowModeFile();
  WindowMode m;
  m.windowed = ReadProfileString(file, kSection, "Mode", "fullscreen") == "window";
  m.width = ReadSize(file, "Width", m.width);
  m.height = ReadSize(file, "Height", m.height);
  return m;
}

QSize SmallestClient(QSize picture) { return picture.expandedTo(QSize(640, 480)); }

QSize LargestClient(const QRect& work_area, const QMargins& frame) {
  return QSize(std::max(1, work_area.width() - frame.left() - frame.right()),
               std::max(1, work_area.height() - frame.top() - frame.bottom()));
}

QRect PlaceDesktopWindow(const QRect& work_area, const QMargins& frame, QSize wanted,
                         QSize smallest, std::optional<QPoint> top_left) {
  const QSize largest = LargestClient(work_area, frame);
  const QSize size = (wanted.isEmpty() ? smallest : wanted).expandedTo(smallest).boundedTo(largest);
  // The frame's top-left corner, centred unless a client position is wanted.
  QPoint corner = top_left ? *top_left - QPoint(frame.left(), frame.top())
                           : work_area.topLeft() +
                                 QPoint((largest.width() - size.width()) / 2,
                                        (largest.height() - size.height()) / 2);
  const int right = work_area.left() + largest.width() - size.width();
  const int bottom = work_area.top() + largest.height() - size.height();
  corner.setX(std::clamp(corner.x(), work_area.left(), right));
  corner.setY(std::clamp(corner.y(), work_area.top(), bottom));
  return QRect(corner + QPoint(frame.left(), frame.top()), size);
}

void SaveWindowMode(const WindowMode& m) {
  const std::string file = WindowModeFile();
  WriteProfileString(file, kSection, "Mode", m.windowed ? "window" : "fullscreen");
  WriteProfileString(file, kSection, "Width", std::to_string(m.width));
  WriteProfileString(file, kSection, "Height", std::to_string(m.height));
}

}  // namespace tamrik::qt
