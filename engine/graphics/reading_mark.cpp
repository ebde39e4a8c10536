/*
 * Works out the mark's rectangle and paints it. ReadingMarkRect gives an empty rectangle when the
 * canvas cannot hold the mark with a gap on both sides, and DrawReadingMark paints what it is
 * handed without checking it.
 */
#include "engine/graphics/reading_mark.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/surface.h"

namespace tamrik {

Rect ReadingMarkRect(int screen_width, int screen_height, const Rect& disp) {
  const int size = std::clamp((disp.Bottom - disp.Top) / 30, 12, 48);
  const int gap = size / 2;
  if (screen_width < size + 2 * gap || screen_height < size + 2 * gap) return {};
  const int right = screen_width - gap;
  return {right - size, gap, right, gap + size};
}

void DrawReadingMark(Surface& screen, const Rect& r) {
  const Color saved = screen.brush_color;
  screen.brush_color = Rgb(40, 40, 48);
  screen.FillRect(r);
  screen.brush_color = saved;
  // A triangle pointing right, a quarter of the square in from the left, top and bottom.
  const int size = r.Right - r.Left;
  const int left = r.Left + size / 4, right = r.Right - size / 4 + 1;
  const int top = r.Top + size / 4, bottom = r.Bottom - size / 4;
  const int half = (bottom - top) / 2;
  for (int y = top; y < bottom; ++y) {
    const int from_middle = std::abs(y - (top + half));
    // A 16-pixel square has half 4 and right - left 9, so its rows are 0, 2, 4, 6, 9, 6, 4 and 2
    // pixels wide. The max avoids a division by zero when the triangle is one row high.
    const int width = (right - left) * (half - from_middle) / std::max(1, half);
    for (int x = left; x < left + width; ++x) screen.SetPixel(x, y, kWhite);
  }
}

}  // namespace tamrik
