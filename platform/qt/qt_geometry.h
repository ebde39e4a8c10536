// The core's plain geometry values and Qt's, one conversion each, for every Qt view.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include "engine/graphics/window_placement.h"
#include "engine/platform/geometry.h"

namespace tamrik::qt {

inline Rect ToRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

inline QRect ToQRect(const Rect& rect) {
  return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

inline FrameMargins ToFrame(const QMargins& margins) {
  return {margins.left(), margins.top(), margins.right(), margins.bottom()};
}

inline Size ToSize(QSize size) {
  return {size.width(), size.height()};
}

}  // namespace tamrik::qt
