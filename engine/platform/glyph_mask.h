// A text's glyphs as the text renderers keep them: a two-level mask over the text's cell,
// made once for each font and text and drawn again with no font machinery.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/surface.h"

namespace tamrik {

struct GlyphMask {
  int cell_width = 0;              // the cell painted in the brush colour
  int left = 0, top = 0;           // the mask's corner relative to the cell's
  int width = 0, height = 0;       // the mask's size
  std::vector<std::uint8_t> mask;  // 1 where the pen colour goes
};

// The masks of the texts drawn so far, by font and text. Game texts are few (characters,
// names, labels); a run that somehow makes very many starts the cache afresh rather than
// growing without end.
class GlyphCache {
 public:
  // The mask of this text in this font, or null when it was not made yet.
  const GlyphMask* Find(const Font& font, std::string_view sjis);
  // Keeps the mask of the text last looked up.
  const GlyphMask& Keep(GlyphMask glyphs);

 private:
  std::unordered_map<std::string, GlyphMask> masks_;
  std::string key_;  // the last text looked up, with its font
};

// The glyphs drawn into a room of room_width x room_height pixels (non-zero where set), whose
// cell's corner stands at (cell_x, cell_y) in the room, cropped to the pixels set.
GlyphMask CropGlyphs(const std::vector<std::uint8_t>& room, int room_width, int room_height,
                     int cell_x, int cell_y, int cell_width);

// Canvas text: the cell at (x, y) painted opaque in the surface's brush colour, one font
// height high, then the glyphs in the font colour (clipped to the surface).
void DrawGlyphs(Surface& surface, int x, int y, const GlyphMask& glyphs);

}  // namespace tamrik
