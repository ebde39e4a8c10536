// How a game text is laid out into character cells for canvas text: which bytes go into
// which run of glyphs, where each run starts and how far it advances. The platforms' text
// renderers only measure and draw the runs' glyphs.
//
// The gothic face is fixed-pitch: every one-byte character takes a half-width cell, the yen
// sign (the single byte 0x5C) too, whose glyph the fonts have only at full width and which
// is therefore drawn condensed to half its width into that cell. The proportional face draws
// the yen sign at its own width. Every other run advances as far as its glyphs do; the
// width of a text is the sum of its runs', as a canvas sets glyph after glyph. A text is
// never wrapped here: one wider than any line still lays out in one row of cells (the
// typing wraps between characters itself).
#pragma once

#include <string_view>
#include <vector>

#include "engine/platform/surface.h"

namespace tamrik {

struct TextRun {
  std::string_view sjis;   // the run's bytes, within the text laid out (a yen sign's: 0x5C)
  bool yen = false;        // the yen sign, U+00A5, for the single byte 0x5C
  bool condensed = false;  // drawn at half its width into a half-width cell
  int x = 0;               // the run's left edge from the text's
  int advance = 0;
};

struct TextCells {
  std::vector<TextRun> runs;
  int width = 0;  // the cells' width, the sum of the runs' advances
};

// The measures of a font that the layout asks a platform for.
class GlyphMeasure {
 public:
  virtual ~GlyphMeasure() = default;
  // The half-width cell of the fixed-pitch face: a digit's advance.
  virtual int HalfWidth(const Font& font) = 0;
  // How far a run's glyphs advance at their own width (a yen run: the yen sign's).
  virtual int Advance(const Font& font, const TextRun& run) = 0;
};

// The runs of a Shift-JIS text in a font: the text between yen signs in one run each, every
// yen sign in a run of its own. A double-byte character whose second byte is 0x5C is no yen
// sign; a lead byte at the very end stays in its run.
TextCells LayOutTextCells(const Font& font, std::string_view sjis, GlyphMeasure& measure);

}  // namespace tamrik
