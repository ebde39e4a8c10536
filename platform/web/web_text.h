// Canvas text in the browser: the core's cells (LayOutTextCells), every cell painted opaque
// in the brush colour, with the glyphs measured and drawn by the browser's canvas in
// IPAGothic and taken into the surface as a two-level mask.
#pragma once

#include <cstdint>

#include "engine/platform/glyph_mask.h"
#include "engine/platform/platform.h"

namespace tamrik::web {

class WebTextRenderer final : public TextRenderer {
 public:
  explicit WebTextRenderer(TextCodec& codec) : codec_(codec) {}
  void TextOut(Surface& surface, int x, int y, std::string_view sjis) override;
  int TextWidth(const Font& font, std::string_view sjis) override;

 private:
  const GlyphMask& Render(const Font& font, std::string_view sjis);

  TextCodec& codec_;
  GlyphCache cache_;
};

}  // namespace tamrik::web
