// The desktop window's place on the screen: its client rectangle inside the screen's work
// area with the window manager's frame around it, and whether that work area can hold a
// desktop window at all. Plain values, so that tests ask these rules without a window; the
// Qt window only applies them.
#pragma once

#include <optional>

#include "engine/graphics/display_layout.h"
#include "engine/platform/geometry.h"

namespace tamrik {

// The widths of a window manager's frame around a client area.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The largest client area whose frame fits the work area (at least 1 x 1).
Size LargestClient(const Rect& work_area, const FrameMargins& frame);
// Whether the work area holds the smallest client area (the whole picture and room for every
// panel, SmallestClient of the display layout) with its frame around it. Where it does not,
// a desktop window would cut the picture, and the game plays full screen instead.
bool DesktopWindowFits(const Rect& work_area, const FrameMargins& frame, Size smallest);
// The client rectangle of the desktop window: the size wanted (0 x 0: the smallest), no
// smaller than the smallest and no larger than the largest client area, at the client
// position wanted or else centred. The frame always stays inside the work area. The same
// rule brings back a window that was resized or placed from outside.
Rect PlaceDesktopWindow(const Rect& work_area, const FrameMargins& frame, Size wanted,
                        Size smallest, std::optional<Point> top_left);

}  // namespace tamrik
