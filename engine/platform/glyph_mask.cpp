/*
 * Keeps texts as two-level masks and paints them. Find leaves its key in key_, and after a miss
 * Keep stores the mask that CropGlyphs made under that same key. DrawGlyphs takes its colours from
 * the surface, so one mask serves every colour.
 */
#include "engine/platform/glyph_mask.h"

#include <algorithm>

namespace tamrik {

const GlyphMask* GlyphCache::Find(const Font& font, std::string_view sjis) {
  key_.clear();
  key_.push_back(static_cast<char>(font.face));
  key_.push_back(font.bold ? 1 : 0);
  // The font's part of the key has a fixed length, so the text can follow without a separator.
  key_.append(reinterpret_cast<const char*>(&font.height), sizeof font.height);
  key_.append(sjis);
  const auto it = masks_.find(key_);
  return it == masks_.end() ? nullptr : &it->second;
}

const GlyphMask& GlyphCache::Keep(GlyphMask glyphs) {
  // Clearing destroys every mask handed out before, so a pointer from Find must not be held across
  // Keep.
  if (masks_.size() >= 8192) masks_.clear();
  return masks_.insert_or_assign(key_, std::move(glyphs)).first->second;
}

GlyphMask CropGlyphs(const std::vector<std::uint8_t>& room, int room_width, int room_height,
                     int cell_x, int cell_y, int cell_width) {
  GlyphMask g;
  g.cell_width = cell_width;
  // The box starts inside out; a blank room leaves it so and returns a mask with only its cell
  // width.
  int x0 = room_width, x1 = 0, y0 = room_height, y1 = 0;
  for (int y = 0; y < room_height; ++y) {
    const std::uint8_t* row = room.data() + static_cast<std::size_t>(y) * room_width;
    for (int x = 0; x < room_width; ++x) {
      if (!row[x]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y + 1);
    }
  }
  if (x0 >= x1) return g;
  // With cell_x 10 and set columns 8 to 14, left is -2 and width 7.
  g.left = x0 - cell_x;
  g.top = y0 - cell_y;
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.mask.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    const std::uint8_t* row = room.data() + static_cast<std::size_t>(y0 + y) * room_width + x0;
    std::uint8_t* out = g.mask.data() + static_cast<std::size_t>(y) * g.width;
    for (int x = 0; x < g.width; ++x) out[x] = row[x] ? 1 : 0;
  }
  return g;
}

void DrawGlyphs(Surface& surface, int x, int y, const GlyphMask& g) {
  surface.FillRect({x, y, x + g.cell_width, y + std::max(1, surface.font.height)});
  const std::uint32_t pen = surface.font.color | 0xFF000000u;
  // When x + g.left is -3, drawing starts at mask column 3, which lands on surface column 0.
  const int x0 = std::max(0, -(x + g.left));
  const int x1 = std::min(g.width, surface.Width() - (x + g.left));
  const int y0 = std::max(0, -(y + g.top));
  const int y1 = std::min(g.height, surface.Height() - (y + g.top));
  for (int my = y0; my < y1; ++my) {
    const std::uint8_t* mask = g.mask.data() + static_cast<std::size_t>(my) * g.width;
    std::uint32_t* out = surface.Row(y + g.top + my) + x + g.left;
    for (int mx = x0; mx < x1; ++mx) {
      if (mask[mx]) out[mx] = pen;
    }
  }
}

}  // namespace tamrik
