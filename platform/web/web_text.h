// Canvas text in the browser: the same cells as the desktop (every cell painted opaque in
// the brush colour, one-byte characters in half-width cells, the yen sign for 0x5C drawn
// condensed into its cell), with the glyphs drawn by the browser's canvas in IPAGothic and
// taken into the surface as a two-level mask.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/glyph_mask.h"
#include "engine/platform/platform.h"

namespace tamrik::web {

class WebTextRenderer final : public TextRenderer {
 public:
  explicit WebTextRenderer(TextCodec& codec) : codec_(codec) {}
  void TextOut(Surface& surface, int x, int y, std::string_view sjis) override;
  int TextWidth(const Font& font, std::string_view sjis) override;

 private:
  struct Run {
    std::string utf8;
    bool condensed = false;
    int x = 0;
  };
  struct Layout {
    std::vector<Run> runs;
    int width = 0;
  };
  Layout LayOut(const Font& font, std::string_view sjis);
  const GlyphMask& Render(const Font& font, std::string_view sjis);

  TextCodec& codec_;
  GlyphCache cache_;
};

}  // namespace tamrik::web
