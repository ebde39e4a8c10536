#include "engine/graphics/display_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tamrik {
namespace {

// One axis of the pointer's mapping: a window offset from the picture rectangle's origin to
// a canvas coordinate, clamped. It never decreases as the offset grows, so its inverse is
// found by bisection (WindowPixelsOf) and is exactly the mapping's.
struct PointerAxis {
  bool exact;  // the fit modes: the canvas pixel shown there
  int canvas;  // the canvas's extent on this axis (exact)
  int extent;  // the rectangle's extent on this axis (exact)
  int k;       // the original mode's factor, 256ths of a canvas pixel per window pixel
  int last;    // the clamp bound

  int At(int offset) const {
    std::int64_t v;
    if (exact) {
      const std::int64_t scaled = static_cast<std::int64_t>(offset) * canvas;
      v = scaled >= 0 ? scaled / extent : -1;
    } else {
      v = (static_cast<std::int64_t>(offset) * k + 128) / 256;
    }
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, last));
  }

  // The first offset in [0, extent) that maps to at least value, or extent when none does.
  int FirstReaching(int value, int extent_here) const {
    int lo = 0, hi = extent_here;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (At(mid) >= value) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }
};

// The two axes of the pointer's mapping for a picture rectangle; false while it has no width.
bool PointerAxes(DisplayMode mode, const Rect& picture, Size canvas, PointerAxis& x,
                 PointerAxis& y) {
  if (picture.Width() <= 0) return false;
  const bool exact = mode != DisplayMode::Original && picture.Height() > 0;
  // The original mode's k comes from the widths and serves both axes.
  const int k = exact ? 0 : canvas.width * 256 / picture.Width();
  x = {exact, canvas.width, picture.Width(), k, kPictureSize.width - 1};
  y = {exact, canvas.height, picture.Height(), k, kPictureSize.height - 1};
  return true;
}

}  // namespace

Size ScaledPictureSize(int scale) {
  const int w = scale * kPictureSize.width / 100;
  return {w, w * 75 / 100};
}

Size PictureSizeInMode(DisplayMode mode, Size kept, Size window) {
  switch (mode) {
    case DisplayMode::Fit: {
      const int k = std::max(1, std::min(window.width / 4, window.height / 3));
      return {4 * k, 3 * k};
    }
    case DisplayMode::IntegerFit: {
      const int n = std::max(
          1, std::min(window.width / kPictureSize.width, window.height / kPictureSize.height));
      return {kPictureSize.width * n, kPictureSize.height * n};
    }
    case DisplayMode::Original:
      break;
  }
  return kept;
}

Point DispSizeForMode(DisplayMode mode, int scale, int screen_w, int screen_h) {
  const Size size = PictureSizeInMode(mode, ScaledPictureSize(scale), {screen_w, screen_h});
  return {size.width, size.height};
}

Rect CentredPicture(Size picture, Size window) {
  const int left = (window.width - picture.width) / 2;
  const int top = (window.height - picture.height) / 2;
  return {left, top, left + picture.width, top + picture.height};
}

std::optional<Point> PicturePointAt(DisplayMode mode, const Rect& picture, Size canvas, Point at) {
  PointerAxis x, y;
  if (!PointerAxes(mode, picture, canvas, x, y)) return std::nullopt;
  return Point{x.At(at.x - picture.Left), y.At(at.y - picture.Top)};
}

Rect WindowPixelsOf(DisplayMode mode, const Rect& picture, Size canvas, Point p) {
  PointerAxis x, y;
  if (picture.Empty() || !PointerAxes(mode, picture, canvas, x, y)) return {};
  const int x0 = x.FirstReaching(p.x, picture.Width());
  const int x1 = x.FirstReaching(p.x + 1, picture.Width());
  const int y0 = y.FirstReaching(p.y, picture.Height());
  const int y1 = y.FirstReaching(p.y + 1, picture.Height());
  // An offset reaching p that maps past it: no pixel points at p.
  if (x0 >= x1 || y0 >= y1 || x.At(x0) != p.x || y.At(y0) != p.y) return {};
  return {picture.Left + x0, picture.Top + y0, picture.Left + x1, picture.Top + y1};
}

std::optional<Point> WindowPointOf(DisplayMode mode, const Rect& picture, Size canvas, Point p) {
  PointerAxis x, y;
  if (!PointerAxes(mode, picture, canvas, x, y)) return std::nullopt;
  const auto along = [](const PointerAxis& axis, int value, int extent) {
    return std::min(axis.FirstReaching(value, extent), std::max(extent - 1, 0));
  };
  return Point{picture.Left + along(x, p.x, picture.Width()),
               picture.Top + along(y, p.y, picture.Height())};
}

bool ScaleSpinEnabled(DisplayMode mode, bool locked_by_scenario) {
  return !locked_by_scenario && mode == DisplayMode::Original;
}

Size SmallestClient(DisplayMode mode, Size picture) {
  if (mode != DisplayMode::Original) return kPictureSize;
  return {std::max(picture.width, kPictureSize.width),
          std::max(picture.height, kPictureSize.height)};
}

DisplayMode DisplayModeInForce(CanvasShown shown, DisplayMode chosen) {
  return shown == CanvasShown::ScaledWhole ? DisplayMode::Fit : chosen;
}

CanvasPlacement PlaceCanvas(double area_width, double area_height, Size canvas) {
  const double scale = std::min(area_width / canvas.width, area_height / canvas.height);
  return {(area_width - canvas.width * scale) / 2, (area_height - canvas.height * scale) / 2,
          scale};
}

Point CanvasPixelAt(const CanvasPlacement& placement, Size canvas, double x, double y) {
  const auto axis = [](double v, double origin, double scale, int extent) {
    const double at = std::floor((v - origin) / scale);
    // Not a number (a canvas shown at no size) reads as the first pixel.
    if (!(at >= 0)) return 0;
    return at >= extent - 1 ? extent - 1 : static_cast<int>(at);
  };
  return {axis(x, placement.left, placement.scale, canvas.width),
          axis(y, placement.top, placement.scale, canvas.height)};
}

}  // namespace tamrik
