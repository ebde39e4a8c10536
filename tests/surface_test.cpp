#include "engine/platform/surface.h"

#include <gtest/gtest.h>

namespace tamrik {
namespace {

struct RasterCase {
  CopyMode mode;
  Color src, dst, expected;
};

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
    dst.copy_mode = c.mode;
    dst.CopyRect({0, 0, 2, 2}, src, {0, 0, 2, 2});
    EXPECT_EQ(dst.Pixel(1, 1), c.expected & 0xFFFFFF) << std::hex << static_cast<unsigned>(c.mode);
  }
}

TEST(Surface, CopiesClipAtBothSurfaces) {
  Surface src(4, 4, kWhite), dst(4, 4, kBlack);
  dst.CopyRect({2, 2, 6, 6}, src, {0, 0, 4, 4});  // past the destination's edge
  dst.CopyRect({-3, 0, 1, 1}, src, {0, 0, 4, 1});  // before its origin
  EXPECT_EQ(dst.Pixel(3, 3), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(1, 1), 0);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(4, 4), -1);
  Surface small(2, 2, kWhite);
  dst.Fill(kBlack);
  dst.CopyRect({0, 0, 4, 4}, small, {1, 1, 5, 5});  // source rectangle outside its surface
  EXPECT_EQ(dst.Pixel(0, 0), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(1, 1), 0);
}

TEST(Surface, InvertingARowOntoItselfTwiceRestoresIt) {
  Surface s(8, 4, Rgb(10, 20, 30));
  s.SetPixel(3, 1, Rgb(200, 100, 50));
  s.copy_mode = CopyMode::NotSrcCopy;
  s.CopyRect({0, 1, 8, 2}, s, {0, 1, 8, 2});
  EXPECT_EQ(s.Pixel(3, 1), Rgb(55, 155, 205) & 0xFFFFFF);
  EXPECT_EQ(s.Pixel(3, 0), Rgb(10, 20, 30) & 0xFFFFFF);
  s.CopyRect({0, 1, 8, 2}, s, {0, 1, 8, 2});
  EXPECT_EQ(s.Pixel(3, 1), Rgb(200, 100, 50) & 0xFFFFFF);
}

TEST(Surface, OverlappingCopyWithinOneSurfaceReadsTheOriginalPixels) {
  Surface s(4, 4, kBlack);
  for (int y = 0; y < 4; ++y) s.SetPixel(0, y, Rgb(y * 50, 0, 0));
  s.CopyRect({0, 1, 4, 4}, s, {0, 0, 4, 3});
  for (int y = 1; y < 4; ++y) EXPECT_EQ(s.Pixel(0, y), Rgb((y - 1) * 50, 0, 0) & 0xFFFFFF);
}

TEST(Surface, StretchDrawScalesByNearestNeighbour) {
  Surface src(2, 2, kBlack);
  src.SetPixel(1, 0, kWhite);
  Surface dst(4, 4, kRed);
  dst.StretchDraw({0, 0, 4, 4}, src);
  EXPECT_EQ(dst.Pixel(2, 0), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(3, 1), 0xFFFFFF);
  EXPECT_EQ(dst.Pixel(1, 1), 0);
  Surface half(1, 1, kRed);
  half.StretchDraw({0, 0, 1, 1}, src);
  EXPECT_EQ(half.Pixel(0, 0), 0);
}

TEST(Surface, FillRectUsesTheBrushAndClips) {
  Surface s(4, 4, kBlack);
  s.brush_color = kYellow;
  s.FillRect({2, -5, 10, 1});
  EXPECT_EQ(s.Pixel(3, 0), kYellow & 0xFFFFFF);
  EXPECT_EQ(s.Pixel(1, 0), 0);
  EXPECT_EQ(s.Pixel(3, 1), 0);
}

}  // namespace
}  // namespace tamrik
