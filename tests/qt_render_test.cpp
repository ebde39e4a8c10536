// Text and picture loading of the Qt platform: the rendered-text cache and the picture cache
// give exactly what painting and decoding afresh give.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>

#include "platform/portable/bmp_image_loader.h"
#include "platform/qt/qt_text.h"
#include "support/fixtures.h"

namespace tamrik::test {
namespace {

// Text painted straight onto the surface with QPainter: the cell in the brush colour, then
// the glyphs of each run in the font colour.
void PaintDirectly(Surface& surface, int x, int y, std::string_view sjis) {
  const qt::TextLayout layout = qt::LayOutGameText(surface.font, sjis);
  const QFontMetrics metrics(qt::QtTextRenderer::ToQFont(surface.font));
  const int height = std::max(1, surface.font.height);
  const int baseline =
      metrics.ascent() * height / std::max(1, metrics.ascent() + metrics.descent());
  QImage image(reinterpret_cast<uchar*>(surface.Data()), surface.Width(), surface.Height(),
               surface.Width() * 4, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(QRect(x, y, layout.width, height), QColor::fromRgb(surface.brush_color));
  painter.setPen(QColor::fromRgb(surface.font.color));
  for (const qt::TextLayout::Run& run : layout.runs) {
    painter.setFont(run.font);
    painter.drawText(QPoint(x + run.x, y + baseline), run.text);
  }
}

TEST(QtRender, CachedTextSetsTheSamePixelsAsPaintingAfresh) {
  struct Case {
    Font font;
    std::string sjis;
    int x, y;
  };
  Font big{24, kBlack, true, FontFace::Gothic};
  Font small{12, Rgb(0, 0, 255), true, FontFace::Gothic};
  Font prop{20, Rgb(255, 0, 0), false, FontFace::ProportionalGothic};
  const Case cases[] = {
      {Font{}, "\x82\xa0", 40, 399},                        // a double-byte character
      {Font{}, "A", 100, 100},                              // a single-byte one
      {big, "\x81\x79 \x96\xbc\x91\x4f \x81\x7a", 10, 20},  // a speaker label
      {small, "\x5C 12300", 500, 300},                      // the yen sign, digits
      {prop, "\xB1\xB2\xB3", 0, 0},                         // half-width katakana
      {Font{}, "\x82\xa0\x82\xa2", -7, -5},                 // clipped at the top-left
      {big, "\x8a\xbf\x8e\x9a", 630, 470},                  // clipped at the bottom-right
  };
  qt::QtTextRenderer renderer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sjis);
    Surface expected(640, 480, Rgb(10, 200, 30));
    expected.font = c.font;
    expected.brush_color = Rgb(200, 220, 255);
    Surface actual = expected;
    PaintDirectly(expected, c.x, c.y, c.sjis);
    for (int round = 0; round < 2; ++round) {  // first rendered, then from the cache
      renderer.TextOut(actual, c.x, c.y, c.sjis);
      ASSERT_TRUE(std::equal(expected.Data(), expected.Data() + 640 * 480, actual.Data()))
          << "round " << round;
    }
  }
}

// The gothic face is fixed-pitch: every one-byte character, the yen sign (byte 0x5C)
// included, takes the half-width cell of a digit, and the yen's glyph stays inside it.
TEST(QtRender, TheYenSignTakesAHalfWidthCellAtEverySize) {
  qt::QtTextRenderer renderer;
  for (const bool bold : {true, false}) {
    for (int height = 8; height <= 40; ++height) {
      SCOPED_TRACE(testing::Message() << "height " << height << " bold " << bold);
      const Font font{height, kBlack, bold, FontFace::Gothic};
      const int half = renderer.TextWidth(font, "0");
      EXPECT_EQ(renderer.TextWidth(font, "\x5C"), half);
      EXPECT_EQ(renderer.TextWidth(font, "\x5C   12300"), 9 * half);
      EXPECT_EQ(renderer.TextWidth(font, "A\x5C\x82\xa0\x5C"),
                3 * half + renderer.TextWidth(font, "\x82\xa0"));
      // The second byte of a double-byte character is no yen sign.
      EXPECT_EQ(renderer.TextWidth(font, "\x83\x5C"), renderer.TextWidth(font, "\x82\xa0"));

      Surface s(80, 60, kWhite);
      s.font = font;
      s.brush_color = Rgb(200, 220, 255);
      renderer.TextOut(s, 20, 10, "\x5C");
      int inked = 0;
      for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
          if (s.Pixel(x, y) != 0) continue;  // the black ink
          ++inked;
          EXPECT_TRUE(x >= 20 && x < 20 + half) << "ink at " << x << "," << y;
        }
      }
      EXPECT_GT(inked, 0);
    }
  }
}

TEST(QtRender, AKeptPictureServesOnlyWhileItsFileIsUnchanged) {
  TempDir dir;
  const std::string path = (dir.path() / "P.BMP").string();
  WriteBmp(path, 4, 3, Rgb(1, 2, 3));
  portable::BmpImageLoader loader;
  Surface s;
  s.brush_color = kBlack;
  ASSERT_TRUE(loader.LoadBmp(path, s));
  ASSERT_TRUE(loader.LoadBmp(path, s));
  EXPECT_EQ(s.Pixel(3, 2), Rgb(1, 2, 3) & 0xFFFFFF);
  EXPECT_EQ(s.brush_color, kBlack);  // the canvas state stays

  WriteBmp(path, 5, 2, Rgb(9, 8, 7));  // replaced: another size and time
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                             std::chrono::seconds(1));
  ASSERT_TRUE(loader.LoadBmp(path, s));
  EXPECT_EQ(s.Width(), 5);
  EXPECT_EQ(s.Pixel(0, 0), Rgb(9, 8, 7) & 0xFFFFFF);

  std::filesystem::remove(path);  // gone: the load fails and the surface keeps its picture
  EXPECT_FALSE(loader.LoadBmp(path, s));
  EXPECT_EQ(s.Width(), 5);
}

}  // namespace
}  // namespace tamrik::test
