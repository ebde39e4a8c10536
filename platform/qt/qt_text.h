// Canvas text with QPainter, and Shift-JIS conversion.
#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/glyph_mask.h"
#include "engine/platform/platform.h"

namespace tamrik::qt {

class QtTextCodec final : public TextCodec {
 public:
  std::string SjisToUtf8(std::string_view sjis) override;
  std::optional<std::string> Utf8ToSjis(std::string_view utf8) override;
};

// The runs of a game text as Qt draws them: the core's cells (LayOutTextCells) with each
// run's text and font, the yen sign as U+00A5, a condensed run at half the font's width.
struct TextLayout {
  struct Run {
    QString text;
    QFont font;
    int x = 0;  // the run's left edge from the cell's
  };
  std::vector<Run> runs;
  int width = 0;  // the cell's width
};
TextLayout LayOutGameText(const Font& font, std::string_view sjis);

// Text is drawn without antialiasing, so a string in a font always sets the same pixels:
// each distinct (font, text) is rendered once into a mask, and drawing it again is a fill
// of the cell and of the mask's pixels, with no painter, font lookup or decoding.
class QtTextRenderer final : public TextRenderer {
 public:
  void TextOut(Surface& surface, int x, int y, std::string_view sjis) override;
  int TextWidth(const Font& font, std::string_view sjis) override;

  // The Qt font for a canvas font: IPAGothic (proportional: IPAPGothic) at the pixel height.
  static QFont ToQFont(const Font& font);

 private:
  const GlyphMask& Render(const Font& font, std::string_view sjis);

  GlyphCache cache_;
};

}  // namespace tamrik::qt
