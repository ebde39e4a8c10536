/*
 * Checks the pixel operations of Surface and the Region that collects changed rectangles. Most
 * tests paint small surfaces in known colours and read single pixels back; Pixel returns 24-bit
 * colour, so expected values are masked with 0xFFFFFF, and a point outside gives -1. The later
 * tests turn to change tracking: first the rectangle that a write records, then whether redrawing
 * just the stretched area of a change gives the same picture as a full stretch.
 */
#include "engine/platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamrik {
namespace {

struct RasterCase {
  CopyMode mode;
  Color src, dst, expected;
};

// The expected colours follow bit by bit from a and b. In the red channel, SrcAnd gives F0 & 3C =
// 30, SrcPaint gives F0 | 3C = FC, and MergePaint inverts the source first: 0F | 3C = 3F.
TEST(Surface, CopyModesCombinePixelsAsTheirRasterOperations) {
  const Color a = Rgb(0xF0, 0x0F, 0x55);
  const Color b = Rgb(0x3C, 0xC3, 0xFF);
  const RasterCase cases[] = {
      {CopyMode::SrcCopy, a, b, a},
      {CopyMode::SrcAnd, a, b, Rgb(0x30, 0x03, 0x55)},
      {CopyMode::SrcPaint, a, b, Rgb(0xFC, 0xCF, 0xFF)},
      {CopyMode::MergePaint, a, b, Rgb(0x3F, 0xF3, 0xFF)},
      {CopyMode::NotSrcCopy, a, b, Rgb(0x0F, 0xF0, 0xAA)},
      // The mask convention: black source pixels turn the destination black or white.
      {CopyMode::SrcAnd, kBlack, b, kBlack},
      {CopyMode::MergePaint, kBlack, b, kWhite},
  };
  for (const auto& c : cases) {
    Surface src(2, 2, c.src), dst(2, 2, c.dst);
    // The mode is read from the surface drawn to, not from the source.
    dst.copy_mode = c.mode;
    dst.CopyRect({0, 0, 2, 2}, src, {0, 0, 2, 2});
    EXPECT_EQ(dst.Pixel(1, 1), c.expected & 0xFFFFFF) << std::hex << static_cast<unsigned>(c.mode);
  }
}

TEST(Surface, CopiesClipAtBothSurfaces) {
  Surface src(4, 4, kWhite), dst(4, 4, kBlack);
  dst.CopyRect({2, 2, 6, 6}, src, {0, 0, 4, 4});  // past the destination's edge
  // Only source column 3 lands inside, at x = 0; the three columns before it fall left of the
  // surface.
  dst.CopyRect({-3, 0, 1, 1}, src, {0, 0, 4, 1});  // before its origin
  EXPECT_EQ(dst.Pixel(3, 3), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(1, 1), 0);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(4, 4), -1);
  Surface small(2, 2, kWhite);
  dst.Fill(kBlack);
  // Only source pixel (1, 1) exists, and it lands on (0, 0). Destination (1, 1) would need source
  // (2, 2), so it keeps its black.
  dst.CopyRect({0, 0, 4, 4}, small, {1, 1, 5, 5});  // source rectangle outside its surface
  EXPECT_EQ(dst.Pixel(0, 0), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(1, 1), 0);
}

TEST(Surface, InvertingARowOntoItselfTwiceRestoresIt) {
  Surface s(8, 4, Rgb(10, 20, 30));
  s.SetPixel(3, 1, Rgb(200, 100, 50));
  s.copy_mode = CopyMode::NotSrcCopy;
  // Source and destination are the same rectangle, so each pixel is inverted in place: 200, 100,
  // 50 becomes 55, 155, 205. Row 0 lies outside and must not change.
  s.CopyRect({0, 1, 8, 2}, s, {0, 1, 8, 2});
  EXPECT_EQ(s.Pixel(3, 1), Rgb(55, 155, 205) & 0xFFFFFF);
  EXPECT_EQ(s.Pixel(3, 0), Rgb(10, 20, 30) & 0xFFFFFF);
  s.CopyRect({0, 1, 8, 2}, s, {0, 1, 8, 2});
  EXPECT_EQ(s.Pixel(3, 1), Rgb(200, 100, 50) & 0xFFFFFF);
}

TEST(Surface, OverlappingCopyWithinOneSurfaceReadsTheOriginalPixels) {
  Surface s(4, 4, kBlack);
  for (int y = 0; y < 4; ++y) s.SetPixel(0, y, Rgb(y * 50, 0, 0));
  // Moves the rows down by one. The reds 0, 50, 100, 150 must become 0, 0, 50, 100; a plain
  // top-down copy would read rows it had already overwritten and spread row 0 through the surface.
  s.CopyRect({0, 1, 4, 4}, s, {0, 0, 4, 3});
  for (int y = 1; y < 4; ++y) EXPECT_EQ(s.Pixel(0, y), Rgb((y - 1) * 50, 0, 0) & 0xFFFFFF);
}

TEST(Surface, StretchDrawScalesByNearestNeighbour) {
  Surface src(2, 2, kBlack);
  src.SetPixel(1, 0, kWhite);
  Surface dst(4, 4, kRed);
  // Each source pixel becomes a 2 x 2 block, so the white one at (1, 0) fills columns 2 and 3 of
  // rows 0 and 1.
  dst.StretchDraw({0, 0, 4, 4}, src);
  EXPECT_EQ(dst.Pixel(2, 0), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(3, 1), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(1, 1), 0);
  Surface half(1, 1, kRed);
  // Shrinking to one pixel must pick a black source pixel, without blending in the white one.
  half.StretchDraw({0, 0, 1, 1}, src);
  EXPECT_EQ(half.Pixel(0, 0), 0);
}

TEST(Surface, FillRectUsesTheBrushAndClips) {
  Surface s(4, 4, kBlack);
  s.brush_color = kYellow;
  // Clips to {2, 0, 4, 1}, which is pixels 2 and 3 of the top row.
  s.FillRect({2, -5, 10, 1});
  EXPECT_EQ(s.Pixel(3, 0), kYellow & 0xFFFFFF);
  EXPECT_EQ(s.Pixel(1, 0), 0);
  EXPECT_EQ(s.Pixel(3, 1), 0);
}

TEST(Region, MergesWhatTouchesAndKeepsApartWhatDoesNot) {
  Region r;
  r.Add({0, 0, 10, 10});
  r.Add({10, 5, 20, 8});    // touches the first: one box
  r.Add({100, 100, 101, 101});
  r.Add(Rect{});            // an empty rectangle adds nothing
  ASSERT_EQ(r.Size(), 2);
  EXPECT_EQ(*r.begin(), (Rect{0, 0, 20, 10}));
  // Overlaps the first box but meets the second only at the corner (100, 100), so contact at a
  // corner is enough to merge.
  r.Add({15, 9, 100, 100});  // bridges the two: all merge
  ASSERT_EQ(r.Size(), 1);
  EXPECT_EQ(*r.begin(), (Rect{0, 0, 101, 101}));

  Region many;
  // The boxes are one pixel wide with gaps of nine, so none touch, and only the limit on their
  // number can merge them.
  for (int i = 0; i <= Region::kMaxRects; ++i) many.Add({i * 10, 0, i * 10 + 1, 1});
  ASSERT_EQ(many.Size(), 1);  // one too many: everything in one box
  EXPECT_EQ(*many.begin(), (Rect{0, 0, Region::kMaxRects * 10 + 1, 1}));
}

// Each case makes one write on a 16 x 16 surface. Writable access through Row or Data records the
// whole row or surface, since the surface cannot see which pixels are then set. A write that falls
// wholly outside records nothing.
TEST(Surface, EveryWriteRecordsTheClippedRectangleItChanged) {
  const Surface src(8, 8, kWhite);
  const struct {
    const char* what;
    void (*write)(Surface&, const Surface&);
    Rect expected;
  } cases[] = {
      {"copy past the edge", [](Surface& s, const Surface& src) { s.CopyRect({12, 14, 20, 22}, src, src.Bounds()); }, {12, 14, 16, 16}},
      {"stretched copy", [](Surface& s, const Surface& src) { s.CopyRect({1, 2, 3, 4}, src, src.Bounds()); }, {1, 2, 3, 4}},
      {"draw before the origin", [](Surface& s, const Surface& src) { s.Draw(-3, -2, src); }, {0, 0, 5, 6}},
      {"fill rect", [](Surface& s, const Surface&) { s.FillRect({-1, 3, 2, 5}); }, {0, 3, 2, 5}},
      {"pixel", [](Surface& s, const Surface&) { s.SetPixel(7, 9, kRed); }, {7, 9, 8, 10}},
      {"pixel outside", [](Surface& s, const Surface&) { s.SetPixel(16, 0, kRed); }, {}},
      {"stretch, clipped", [](Surface& s, const Surface& src) { s.StretchDraw({0, 0, 16, 16}, src, {4, 4, 6, 30}); }, {4, 4, 6, 16}},
      {"writable row", [](Surface& s, const Surface&) { s.Row(5)[1] = kRed; }, {0, 5, 16, 6}},
      {"writable pixels", [](Surface& s, const Surface&) { s.Data()[0] = kRed; }, {0, 0, 16, 16}},
      {"fill", [](Surface& s, const Surface&) { s.Fill(kRed); }, {0, 0, 16, 16}},
  };
  for (const auto& c : cases) {
    Surface s(16, 16, kBlack);
    // TakeChanged returns the record and clears it, so what is found after the write comes from
    // that write alone.
    EXPECT_EQ(s.TakeChanged().Bounds(), (Rect{0, 0, 16, 16})) << "a new surface is all new";
    EXPECT_TRUE(s.Changed().Empty());
    c.write(s, src);
    EXPECT_EQ(s.Changed().Bounds(), c.expected) << c.what;
  }
}

// A picture with a different colour in every pixel.
Surface Numbered(int w, int h) {
  // Red and green hold the low bytes of x and y, and blue their high parts: (300, 10) gives 44,
  // 10, 16. Without blue, pixels 256 apart would look alike.
  Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, Rgb(x & 255, y & 255, (x >> 8) * 16 + (y >> 8)));
  }
  return s;
}

TEST(Surface, RestretchingTheAreaOfAChangeGivesTheWholeStretchsPixels) {
  // Display rectangles of the scales 50 %, 55 %, 100 %, 105 %, 150 %, one that overflows the
  // canvas, and one of odd size.
  const Rect dsts[] = {{352, 264, 672, 504}, {336, 252, 688, 516}, {192, 144, 832, 624},
                       {176, 132, 848, 636}, {32, 24, 992, 744},   {-80, -60, 880, 660},
                       {7, 3, 1000, 563}};
  const Rect changes[] = {{0, 0, 1, 1},       {639, 479, 640, 480}, {100, 200, 124, 224},
                          {3, 0, 4, 480},     {0, 0, 640, 480},     {317, 41, 333, 42}};
  // Blue 3 would need a y of at least 768, and the picture has only 480 rows.
  const Color mark = Rgb(1, 2, 3);  // a colour the numbered picture does not hold
  for (const Rect& dst : dsts) {
    for (const Rect& change : changes) {
      Surface src = Numbered(640, 480);
      Surface partial(1024, 768, kBlue);
      // The old picture is drawn first, so any pixel that StretchedArea misses keeps its old
      // colour and shows up in the comparison with the full stretch.
      partial.StretchDraw(dst, src);
      src.brush_color = mark;
      src.FillRect(change);
      // At half size, in the first display rectangle, the change {100, 200, 124, 224} covers {402,
      // 364, 414, 376}.
      const Rect area = StretchedArea(dst, src, change);
      partial.StretchDraw(dst, src, area);
      Surface whole(1024, 768, kBlue);
      whole.StretchDraw(dst, src);
      ASSERT_TRUE(std::equal(whole.Data(), whole.Data() + 1024 * 768, partial.Data()))
          << "dst " << dst.Left << "," << dst.Top << " change " << change.Left << "," << change.Top;
      // The area is no larger than it must be: each of its pixels shows the change.
      const Rect shown = Intersection(area, whole.Bounds());
      // The area was cut to the canvas because Pixel gives -1 outside it. When shrinking skips a
      // changed pixel altogether, the area must be empty and these loops do not run.
      for (int y = shown.Top; y < shown.Bottom; ++y) {
        for (int x = shown.Left; x < shown.Right; ++x) ASSERT_EQ(whole.Pixel(x, y), mark & 0xFFFFFF);
      }
    }
  }
}

}  // namespace
}  // namespace tamrik
