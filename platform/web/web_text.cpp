#include "platform/web/web_text.h"

#include <algorithm>

#include "engine/platform/sjis.h"
#include "platform/web/web_bridge.h"

namespace tamrik::web {
namespace {

int FaceCode(const Font& font) { return font.face == FontFace::ProportionalGothic ? 1 : 0; }

}  // namespace

WebTextRenderer::Layout WebTextRenderer::LayOut(const Font& font, std::string_view sjis) {
  Layout layout;
  const int height = std::max(1, font.height);
  const auto add = [&](std::string utf8, bool condensed, int advance) {
    if (utf8.empty()) return;
    layout.runs.push_back({std::move(utf8), condensed, layout.width});
    layout.width += advance;
  };
  const auto measured = [&](std::string utf8) {
    const int advance = bridge::MeasureRun(utf8.c_str(), FaceCode(font), font.bold, height, false);
    add(std::move(utf8), false, advance);
  };
  // The gothic face is fixed-pitch: the yen sign takes a half-width cell, condensed into it.
  // The proportional face draws it at its own width.
  std::size_t start = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<std::uint8_t>(sjis[i]);
    if (IsLeadByte(b)) {
      i += 2;
    } else if (b == 0x5C) {
      measured(codec_.SjisToUtf8(sjis.substr(start, i - start)));
      if (font.face == FontFace::Gothic) {
        int metrics[3] = {};  // ascent, descent, half-width advance
        bridge::FontMetrics(FaceCode(font), font.bold, height, metrics);
        add("\u00A5", true, metrics[2]);
      } else {
        measured("\u00A5");
      }
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < sjis.size()) measured(codec_.SjisToUtf8(sjis.substr(start)));
  return layout;
}

int WebTextRenderer::TextWidth(const Font& font, std::string_view sjis) {
  return LayOut(font, sjis).width;
}

const GlyphMask& WebTextRenderer::Render(const Font& font, std::string_view sjis) {
  if (const GlyphMask* known = cache_.Find(font, sjis)) return *known;

  const Layout layout = LayOut(font, sjis);
  const int height = std::max(1, font.height);
  int metrics[3] = {};
  bridge::FontMetrics(FaceCode(font), font.bold, height, metrics);
  // The cell is exactly the font height; the baseline sits where the ascent falls in it.
  const int baseline = metrics[0] * height / std::max(1, metrics[0] + metrics[1]);
  // Drawn with a cell's height of room on every side, then cropped to the pixels set.
  const int margin = height;
  const int room_w = std::max(1, layout.width) + 2 * margin;
  const int room_h = height + 2 * margin;
  std::vector<std::uint8_t> room(static_cast<std::size_t>(room_w) * room_h);
  for (const Run& run : layout.runs) {
    bridge::RasterizeRun(run.utf8.c_str(), FaceCode(font), font.bold, height, run.condensed,
                         run.x + margin, baseline + margin, room.data(), room_w, room_h);
  }
  GlyphMask g = CropGlyphs(room, room_w, room_h, margin, margin, layout.width);
  return cache_.Keep(std::move(g));
}

void WebTextRenderer::TextOut(Surface& surface, int x, int y, std::string_view sjis) {
  if (surface.IsEmpty() || sjis.empty()) return;
  DrawGlyphs(surface, x, y, Render(surface.font, sjis));
}

}  // namespace tamrik::web
