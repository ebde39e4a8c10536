// Changed regions at their edges: rectangles one pixel apart or touching, a merge that comes
// to reach a rectangle looked at before, the rectangle limit and one past it, twice; and the
// presented frame reporting changes at the surface's last row and column, more spots than the
// region holds, and a pixel changed back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/presented_frame.h"
#include "engine/platform/region.h"
#include "engine/platform/surface.h"

namespace tamrik {
namespace {

bool Covers(const Region& region, int x, int y) {
  for (const Rect& r : region) {
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
  }
  return false;
}

TEST(ChangedRegion, RectanglesMergeWhenTheyTouchOrOverlapAndOnlyThen) {
  const Rect first{10, 10, 20, 20};
  const struct {
    const char* what;
    Rect second;
    int size;
  } cases[] = {
      {"touching on the right", {20, 12, 30, 14}, 1},
      {"one pixel right of it", {21, 12, 30, 14}, 2},
      {"touching below", {12, 20, 14, 30}, 1},
      {"one pixel below", {12, 21, 14, 30}, 2},
      {"touching on the left", {0, 12, 10, 14}, 1},
      {"one pixel left of it", {0, 12, 9, 14}, 2},
      {"touching above", {12, 0, 14, 10}, 1},
      {"one pixel above", {12, 0, 14, 9}, 2},
      {"at the corner", {20, 20, 25, 25}, 1},
      {"one pixel off the corner", {21, 21, 25, 25}, 2},
      {"inside", {12, 12, 13, 13}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Region r;
    r.Add(first);
    r.Add(c.second);
    ASSERT_EQ(r.Size(), c.size);
    if (c.size == 1) {
      EXPECT_EQ(*r.begin(), Union(first, c.second));
    }
  }
}

TEST(ChangedRegion, AMergedBoxTakesInARectangleItPassedBefore) {
  Region r;
  r.Add({11, 0, 12, 1});  // looked at first: the new rectangle does not touch it
  r.Add({0, 8, 12, 9});   // the new rectangle touches this one, and their box reaches the first
  r.Add({0, 0, 1, 8});
  ASSERT_EQ(r.Size(), 1);
  EXPECT_EQ(*r.begin(), (Rect{0, 0, 12, 9}));
}

TEST(ChangedRegion, TheLimitHoldsApartRectanglesAndOnePastMergesThemEachTime) {
  Region r;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int base = round * 1000;
    for (int i = 0; i < 2 * Region::kMaxRects && r.Size() < Region::kMaxRects; ++i) {
      r.Add({base + i * 10, 0, base + i * 10 + 1, 1});
    }
    ASSERT_EQ(r.Size(), Region::kMaxRects);  // at the limit: each kept apart
    const Rect bounds = r.Bounds();
    r.Add({base + 500, 5, base + 501, 6});  // one past it
    ASSERT_EQ(r.Size(), 1);
    EXPECT_EQ(*r.begin(), Union(bounds, Rect{base + 500, 5, base + 501, 6}));
  }
}

TEST(ChangedRegion, CollapsingOnTheNinthRectangleCoversEveryOneBefore) {
  // Apart along a diagonal, so that each rectangle, the eighth included, is a corner of the
  // box: one left out of the collapse leaves pixels of it uncovered.
  Region r;
  for (int i = 0; i < Region::kMaxRects; ++i) r.Add({i * 10, i * 10, i * 10 + 1, i * 10 + 1});
  ASSERT_EQ(r.Size(), Region::kMaxRects);
  r.Add({0, 400, 1, 401});
  ASSERT_EQ(r.Size(), 1);
  for (int i = 0; i < Region::kMaxRects; ++i) EXPECT_TRUE(Covers(r, i * 10, i * 10)) << i;
  EXPECT_TRUE(Covers(r, 0, 400));
}

TEST(PresentedFrame, ReportsEveryChangedPixelUpToTheLastRowAndColumn) {
  Surface front(640, 480, kBlack);
  PresentedFrame frame;
  Region whole = frame.TakeChanges(front);
  ASSERT_EQ(whole.Size(), 1);
  EXPECT_EQ(*whole.begin(), front.Bounds());
  EXPECT_TRUE(frame.TakeChanges(front).Empty());  // nothing written: nothing to present

  const struct {
    const char* what;
    std::vector<std::pair<int, int>> pixels;
  } cases[] = {
      {"the last column and row", {{639, 479}}},
      {"the first pixel", {{0, 0}}},
      {"both ends of a row", {{0, 200}, {639, 200}}},
      {"more spots than the region holds", {{5, 5},     {100, 50},  {200, 100}, {300, 150},
                                            {400, 200}, {500, 250}, {600, 300}, {50, 400},
                                            {150, 470}, {639, 0},   {0, 479}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [x, y] : c.pixels) front.SetPixel(x, y, kWhite);
    const Region changes = frame.TakeChanges(front);
    for (const auto& [x, y] : c.pixels) EXPECT_TRUE(Covers(changes, x, y)) << x << "," << y;
    for (const Rect& r : changes) {
      EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 640 && r.Bottom <= 480);
    }
    // The second time, with the same pixels written again, nothing differs.
    for (const auto& [x, y] : c.pixels) front.SetPixel(x, y, kWhite);
    EXPECT_TRUE(frame.TakeChanges(front).Empty());
    // Changed back: the frame took them over, so they differ again.
    for (const auto& [x, y] : c.pixels) front.SetPixel(x, y, kBlack);
    const Region back = frame.TakeChanges(front);
    for (const auto& [x, y] : c.pixels) EXPECT_TRUE(Covers(back, x, y)) << x << "," << y;
  }
  // A pixel changed and changed back within one tick shows nothing new.
  front.SetPixel(320, 240, kWhite);
  front.SetPixel(320, 240, kBlack);
  EXPECT_TRUE(frame.TakeChanges(front).Empty());
  // Forgotten: the whole frame again, once.
  frame.Forget();
  EXPECT_EQ(frame.TakeChanges(front).Bounds(), front.Bounds());
  EXPECT_TRUE(frame.TakeChanges(front).Empty());
}

}  // namespace
}  // namespace tamrik
