/*
 * Walks a Shift-JIS text once, cutting it at each yen byte and placing every run where the one
 * before it ended.
 */
#include "engine/text/text_cells.h"

#include <cstdint>

#include "engine/platform/sjis.h"

namespace tamrik {

TextCells LayOutTextCells(const Font& font, std::string_view sjis, GlyphMeasure& measure) {
  TextCells cells;
  const auto add = [&](TextRun run) {
    run.x = cells.width;
    run.advance = run.condensed ? measure.HalfWidth(font) : measure.Advance(font, run);
    cells.width += run.advance;
    cells.runs.push_back(run);
  };
  std::size_t start = 0;
  const auto add_text_before = [&](std::size_t end) {
    if (end > start) add({.sjis = sjis.substr(start, end - start)});
  };
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<std::uint8_t>(sjis[i]);
    if (IsLeadByte(b)) {
      // Both bytes are passed together, so the 0x5C in 83 5C stays inside its run; a lone lead
      // byte at the end carries i past the size and ends the loop.
      i += 2;
    } else if (b == 0x5C) {
      add_text_before(i);
      add({.sjis = sjis.substr(i, 1), .yen = true, .condensed = font.face == FontFace::Gothic});
      start = ++i;
    } else {
      ++i;
    }
  }
  add_text_before(sjis.size());
  return cells;
}

}  // namespace tamrik
