/*
 * Computes the window's client rectangle by fitting its size first and its position second.
 * Positions are worked out for the frame's corner, and the margins are added back only in the
 * result.
 */
#include "engine/graphics/window_placement.h"

#include <algorithm>

namespace tamrik {

Size LargestClient(const Rect& work_area, const FrameMargins& frame) {
  return {std::max(1, work_area.Width() - frame.left - frame.right),
          std::max(1, work_area.Height() - frame.top - frame.bottom)};
}

bool DesktopWindowFits(const Rect& work_area, const FrameMargins& frame, Size smallest) {
  return smallest.width + frame.left + frame.right <= work_area.Width() &&
         smallest.height + frame.top + frame.bottom <= work_area.Height();
}

Rect PlaceDesktopWindow(const Rect& work_area, const FrameMargins& frame, Size wanted,
                        Size smallest, std::optional<Point> top_left) {
  const Size largest = LargestClient(work_area, frame);
  const Size asked = wanted.width <= 0 || wanted.height <= 0 ? smallest : wanted;
  // The largest size is applied last, so it wins over the smallest when the work area is too
  // small. It also keeps the upper bounds of the clamps below from falling under their lower ones.
  const Size size{std::min(std::max(asked.width, smallest.width), largest.width),
                  std::min(std::max(asked.height, smallest.height), largest.height)};
  // The frame's top-left corner, centred unless a client position is wanted.
  const int x =
      top_left ? top_left->x - frame.left : work_area.Left + (largest.width - size.width) / 2;
  const int y =
      top_left ? top_left->y - frame.top : work_area.Top + (largest.height - size.height) / 2;
  // With a work area from 0 to 1920 and side margins of 8, a 1280-wide client may have its frame
  // at 0 to 624.
  const int left = std::clamp(x, work_area.Left, work_area.Left + largest.width - size.width);
  const int top = std::clamp(y, work_area.Top, work_area.Top + largest.height - size.height);
  return {left + frame.left, top + frame.top, left + frame.left + size.width,
          top + frame.top + size.height};
}

}  // namespace tamrik
