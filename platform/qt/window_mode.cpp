#include "platform/qt/window_mode.h"

#include <algorithm>

#include "engine/graphics/display_layout.h"

namespace tamrik::qt {

WindowMode WindowModeOf(const EngineOptions& options) {
  return {options.windowed, options.window_width, options.window_height};
}

EngineOptions WithWindowMode(EngineOptions options, const WindowMode& mode) {
  options.windowed = mode.windowed;
  options.window_width = mode.width;
  options.window_height = mode.height;
  return options;
}

WindowMode LoadWindowMode() { return WindowModeOf(LoadOptions(OptionsFile())); }

QSize SmallestClient(QSize picture, DisplayMode mode) {
  const Size size = tamrik::SmallestClient(mode, {picture.width(), picture.height()});
  return {size.width, size.height};
}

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

}  // namespace tamrik::qt
