// The desktop window's place on the screen: its frame inside the work area, its client area
// holding the picture, and the screens whose work area cannot hold such a window.
#include "engine/graphics/window_placement.h"

#include <gtest/gtest.h>

namespace tamrik {
namespace {

Rect At(int x, int y, int w, int h) {
  return {x, y, x + w, y + h};
}

bool Inside(const Rect& outer, const Rect& client, const FrameMargins& f) {
  return client.Left - f.left >= outer.Left && client.Top - f.top >= outer.Top &&
         client.Right + f.right <= outer.Right && client.Bottom + f.bottom <= outer.Bottom;
}

TEST(WindowPlacement, TheFrameStaysInsideTheWorkAreaAndTheClientHoldsThePicture) {
  const FrameMargins frame{2, 30, 2, 2};
  const Rect desktop = At(0, 0, 1920, 1040);    // a panel below
  const Rect small = At(0, 28, 1024, 740);      // a panel above, on a small screen
  const Rect second = At(1920, 0, 1280, 1024);  // a second screen right of the first
  const struct {
    const char* what;
    Rect work;
    Size wanted, smallest;
    std::optional<Point> at;
    Rect client;
  } cases[] = {
      {"first switch: the picture, centred", desktop, {}, {640, 480}, {}, At(640, 294, 640, 480)},
      {"first switch at 150 %", desktop, {}, {960, 720}, {}, At(480, 174, 960, 720)},
      {"a window too small grows to the picture",
       desktop,
       {400, 300},
       {800, 600},
       Point{100, 100},
       At(100, 100, 800, 600)},
      {"a window too large shrinks to the work area",
       small,
       {2000, 2000},
       {640, 480},
       {},
       At(2, 58, 1020, 708)},
      {"resized from outside to the screen's size",
       small,
       {1024, 768},
       {640, 480},
       Point{0, 0},
       At(2, 58, 1020, 708)},
      {"a title bar above the screen comes back down",
       desktop,
       {1024, 768},
       {640, 480},
       Point{300, -20},
       At(300, 30, 1024, 768)},
      {"a window past the bottom right comes back in",
       desktop,
       {1024, 768},
       {640, 480},
       Point{1500, 900},
       At(894, 270, 1024, 768)},
      {"on a second screen", second, {}, {640, 480}, {}, At(2240, 286, 640, 480)},
      {"left of the second screen's work area",
       second,
       {800, 600},
       {640, 480},
       Point{1000, 10},
       At(1922, 30, 800, 600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(DesktopWindowFits(c.work, frame, c.smallest));
    const Rect client = PlaceDesktopWindow(c.work, frame, c.wanted, c.smallest, c.at);
    EXPECT_EQ(client, c.client);
    EXPECT_TRUE(Inside(c.work, client, frame));
  }
}

// Where the frame and the smallest client area (the picture at its scale, at least 640 x 480
// for the panels) do not fit the work area, no desktop window can show the whole picture.
TEST(WindowPlacement, AWorkAreaTooSmallForThePictureAndTheFrameHoldsNoDesktopWindow) {
  const FrameMargins openbox{1, 21, 1, 5};
  const struct {
    const char* what;
    Rect work;
    FrameMargins frame;
    Size smallest;
    bool fits;
  } cases[] = {
      {"a handheld's 640 x 480", At(0, 0, 640, 480), openbox, {640, 480}, false},
      {"a frame a pixel wide", At(0, 0, 640, 480), {1, 0, 0, 0}, {640, 480}, false},
      {"no frame at all", At(0, 0, 640, 480), {}, {640, 480}, true},
      {"800 x 600", At(0, 0, 800, 600), openbox, {640, 480}, true},
      {"just wide and high enough", At(0, 0, 642, 506), openbox, {640, 480}, true},
      {"a pixel too low", At(0, 0, 642, 505), openbox, {640, 480}, false},
      {"a pixel too narrow", At(0, 0, 641, 506), openbox, {640, 480}, false},
      {"150 % on 1024 x 768", At(0, 0, 1024, 768), openbox, {960, 720}, true},
      {"150 % on 1024 x 768 under a panel", At(0, 28, 1024, 740), openbox, {960, 720}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DesktopWindowFits(c.work, c.frame, c.smallest), c.fits);
  }
}

}  // namespace
}  // namespace tamrik
