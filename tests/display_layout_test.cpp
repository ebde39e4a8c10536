// The display layout: the picture's place in every mode and window, the pointer's mapping
// both ways, the scale spin, the desktop window's smallest client and the page's placement.
#include "engine/graphics/display_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tamrik {
namespace {

constexpr Size kCanvas = kPictureSize;

std::string Where(DisplayMode mode, Size window) {
  return std::string(DisplayModeName(mode)) + " in " + std::to_string(window.width) + "x" +
         std::to_string(window.height);
}

TEST(DisplayLayout, EachModePlacesThePictureInWindowsOfEverySize) {
  const Size at100{640, 480};
  const struct {
    DisplayMode mode;
    Size kept, window;
    Rect picture;
    Size smallest;
    bool spin;
  } cases[] = {
      // The original mode keeps its size, centred, standing out of a window smaller than it.
      {DisplayMode::Original, at100, {1024, 768}, {192, 144, 832, 624}, {640, 480}, true},
      {DisplayMode::Original, at100, {500, 400}, {-70, -40, 570, 440}, {640, 480}, true},
      {DisplayMode::Original, {960, 720}, {1001, 777}, {20, 28, 980, 748}, {960, 720}, true},
      {DisplayMode::Original, {320, 240}, {641, 481}, {160, 120, 480, 360}, {640, 480}, true},
      {DisplayMode::Original, {960, 720}, {701, 523}, {-129, -98, 831, 622}, {960, 720}, true},
      // Fit: the largest 4:3 size, never nothing.
      {DisplayMode::Fit, at100, {1920, 1080}, {240, 0, 1680, 1080}, {640, 480}, false},
      {DisplayMode::Fit, at100, {1001, 777}, {0, 13, 1000, 763}, {640, 480}, false},
      {DisplayMode::Fit, at100, {500, 400}, {0, 12, 500, 387}, {640, 480}, false},
      {DisplayMode::Fit, at100, {2560, 1080}, {560, 0, 2000, 1080}, {640, 480}, false},
      {DisplayMode::Fit, at100, {640, 1136}, {0, 328, 640, 808}, {640, 480}, false},
      {DisplayMode::Fit, at100, {3, 3}, {0, 0, 4, 3}, {640, 480}, false},
      {DisplayMode::Fit, at100, {0, 0}, {-2, -1, 2, 2}, {640, 480}, false},
      // Integer fit: whole multiples, at least the picture's own size.
      {DisplayMode::IntegerFit, at100, {1920, 1080}, {320, 60, 1600, 1020}, {640, 480}, false},
      {DisplayMode::IntegerFit, at100, {1921, 1443}, {0, 1, 1920, 1441}, {640, 480}, false},
      {DisplayMode::IntegerFit, at100, {1279, 959}, {319, 239, 959, 719}, {640, 480}, false},
      {DisplayMode::IntegerFit, at100, {500, 400}, {-70, -40, 570, 440}, {640, 480}, false},
      {DisplayMode::IntegerFit, at100, {3840, 1080}, {1280, 60, 2560, 1020}, {640, 480}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Where(c.mode, c.window));
    const Size size = PictureSizeInMode(c.mode, c.kept, c.window);
    EXPECT_EQ(CentredPicture(size, c.window), c.picture);
    EXPECT_EQ(SmallestClient(c.mode, size), c.smallest);
    EXPECT_EQ(ScaleSpinEnabled(c.mode, false), c.spin);
    EXPECT_FALSE(ScaleSpinEnabled(c.mode, true));  // a scenario's lock holds in every mode
  }
  EXPECT_EQ(SmallestClient(DisplayMode::Original, {}), kPictureSize);  // nothing sized yet
  EXPECT_EQ(ScaledPictureSize(150), (Size{960, 720}));
  EXPECT_EQ(ScaledPictureSize(55), (Size{352, 264}));
}

// A window pixel maps to a picture pixel whose window pixels hold it, and every one of those
// maps back to the same picture pixel; the picture pixels' window pixels tile the rectangle.
TEST(DisplayLayout, ThePointerMapsWindowToPictureAndBackAtEveryEdge) {
  const struct {
    DisplayMode mode;
    Rect picture;
    bool every_pixel_shown;
  } cases[] = {
      {DisplayMode::Fit, {240, 0, 1680, 1080}, true},
      {DisplayMode::Fit, {0, 13, 1000, 763}, true},
      {DisplayMode::Fit, {0, 12, 500, 387}, false},  // smaller than the canvas: some skipped
      {DisplayMode::Fit, {-2, -1, 2, 2}, false},
      {DisplayMode::IntegerFit, {0, 1, 1920, 1441}, true},
      {DisplayMode::IntegerFit, {-70, -40, 570, 440}, true},
      {DisplayMode::Original, {192, 144, 832, 624}, true},
      {DisplayMode::Original, {-129, -98, 831, 622}, false},  // 150 %: 638 and 639 unreached
      {DisplayMode::Original, {352, 252, 672, 492}, false},   // 50 %
      {DisplayMode::Original, {20, 28, 372, 292}, false},     // 55 %
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(DisplayModeName(c.mode)) + " at " + std::to_string(c.picture.Left) +
                 "," + std::to_string(c.picture.Top) + " " + std::to_string(c.picture.Width()));
    const Rect& r = c.picture;
    // Window to picture to window, on a diagonal through the rectangle and 3 pixels past it.
    for (int i = -3; i < r.Width() + 3; ++i) {
      const Point w{r.Left + i, r.Top + i * r.Height() / r.Width()};
      const auto p = PicturePointAt(c.mode, r, kCanvas, w);
      ASSERT_TRUE(p);
      ASSERT_TRUE(p->x >= 0 && p->x < 640 && p->y >= 0 && p->y < 480);
      if (i < 0) {
        EXPECT_EQ(p->x, 0) << "left of the picture at " << w.x;
        continue;
      }
      if (i >= r.Width()) {
        if (c.mode != DisplayMode::Original) {
          EXPECT_EQ(p->x, 639) << "right at " << w.x;
        }
        continue;
      }
      const Rect back = WindowPixelsOf(c.mode, r, kCanvas, *p);
      ASSERT_TRUE(back.Left <= w.x && w.x < back.Right && back.Top <= w.y && w.y < back.Bottom)
          << w.x << "," << w.y << " -> " << p->x << "," << p->y;
      for (const Point corner :
           {Point{back.Left, back.Top}, Point{back.Right - 1, back.Bottom - 1}}) {
        const auto again = PicturePointAt(c.mode, r, kCanvas, corner);
        ASSERT_EQ(again->x, p->x);
        ASSERT_EQ(again->y, p->y);
      }
    }
    // Picture to window: the columns' window pixels follow each other without a gap; the
    // pointer that keys put on a column stands on its first window pixel and points back at
    // it, or, on a column no window pixel shows, on the first of the next column shown.
    int next = r.Left;
    int shown = 0;
    for (int x = 0; x < 640; ++x) {
      const Rect area = WindowPixelsOf(c.mode, r, kCanvas, {x, 0});
      const auto placed = WindowPointOf(c.mode, r, kCanvas, {x, 0});
      ASSERT_TRUE(placed);
      ASSERT_EQ(placed->x, std::min(next, r.Right - 1)) << "column " << x;
      ASSERT_EQ(placed->y, r.Top);
      if (!area.Empty()) ASSERT_EQ(PicturePointAt(c.mode, r, kCanvas, *placed)->x, x);
      if (area.Empty()) continue;
      ++shown;
      ASSERT_EQ(area.Left, next) << "column " << x;
      next = area.Right;
    }
    EXPECT_EQ(next, r.Right);
    EXPECT_EQ(shown == 640, c.every_pixel_shown);
    // Far outside, the pointer stands on the picture's edge in every mode.
    const auto far_left = PicturePointAt(c.mode, r, kCanvas, {r.Left - 5000, r.Top - 5000});
    const auto far_right = PicturePointAt(c.mode, r, kCanvas, {r.Right + 5000, r.Bottom + 5000});
    EXPECT_EQ(far_left->x, 0);
    EXPECT_EQ(far_left->y, 0);
    EXPECT_EQ(far_right->x, 639);
    EXPECT_EQ(far_right->y, 479);
  }
}

TEST(DisplayLayout, TheOriginalModeMapsThePointerAsTheOriginalDid) {
  const Rect at50{352, 264, 672, 504};
  EXPECT_EQ(PicturePointAt(DisplayMode::Original, at50, kCanvas, {353, 264})->x, 2);
  const Rect at150{-160, -120, 800, 600};
  EXPECT_EQ(PicturePointAt(DisplayMode::Original, at150, kCanvas, {799, 599})->x, 637);
  EXPECT_TRUE(WindowPixelsOf(DisplayMode::Original, at150, kCanvas, {639, 0}).Empty());
  // No picture rectangle yet: no position at all.
  EXPECT_FALSE(PicturePointAt(DisplayMode::Fit, {10, 10, 10, 20}, kCanvas, {10, 10}));
  EXPECT_TRUE(WindowPixelsOf(DisplayMode::Fit, {10, 10, 10, 20}, kCanvas, {0, 0}).Empty());
  EXPECT_FALSE(WindowPointOf(DisplayMode::Fit, {10, 10, 10, 20}, kCanvas, {0, 0}));
  // At 150 % the pointer put on the last columns, which no window pixel shows, stands on the
  // rectangle's last column.
  EXPECT_EQ(WindowPointOf(DisplayMode::Original, at150, kCanvas, {639, 479})->x, 799);
}

TEST(DisplayLayout, APageThatScalesTheCanvasShowsItWholeAndPointsAtEachPixel) {
  for (const DisplayMode chosen :
       {DisplayMode::Original, DisplayMode::Fit, DisplayMode::IntegerFit}) {
    EXPECT_EQ(DisplayModeInForce(CanvasShown::ScaledWhole, chosen), DisplayMode::Fit);
    EXPECT_EQ(DisplayModeInForce(CanvasShown::PixelForPixel, chosen), chosen);
  }
  const struct {
    double width, height, left, top, scale;
  } cases[] = {
      {390, 844, 0, 275.75, 0.609375},  // a phone upright
      {844, 390, 162, 0, 0.8125},       // on its side
      {640, 480, 0, 0, 1},
      {1920, 1080, 240, 0, 2.25},
      {1000.5, 700.25, (1000.5 - 640 * 700.25 / 480) / 2, 0, 700.25 / 480},  // zoomed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const CanvasPlacement p = PlaceCanvas(c.width, c.height, kCanvas);
    EXPECT_DOUBLE_EQ(p.scale, c.scale);
    EXPECT_DOUBLE_EQ(p.left, c.left);
    EXPECT_DOUBLE_EQ(p.top, c.top);
    // The middle of every canvas pixel as the page shows it points at that pixel.
    for (int x = 0; x < 640; ++x) {
      const int y = x * 3 / 4;
      const Point at =
          CanvasPixelAt(p, kCanvas, p.left + (x + 0.5) * p.scale, p.top + (y + 0.5) * p.scale);
      ASSERT_EQ(at.x, x);
      ASSERT_EQ(at.y, y);
    }
    const Point before = CanvasPixelAt(p, kCanvas, p.left - 1, p.top - 0.01);
    const Point after = CanvasPixelAt(p, kCanvas, c.width + 50, c.height + 50);
    EXPECT_EQ(before.x, 0);
    EXPECT_EQ(before.y, 0);
    EXPECT_EQ(after.x, 639);
    EXPECT_EQ(after.y, 479);
  }
  // A page shown at no size (a hidden tab) points at the first pixel.
  const CanvasPlacement none = PlaceCanvas(0, 0, kCanvas);
  const Point at = CanvasPixelAt(none, kCanvas, 0, 0);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CanvasPixelAt(none, kCanvas, nan, 5).x, 0);
}

}  // namespace
}  // namespace tamrik
