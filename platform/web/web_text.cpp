#include "platform/web/web_text.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "engine/platform/sjis.h"
#include "engine/text/text_cells.h"

// The page's text object (Module.tamrikPage.text, the page's text.js) measures and draws runs
// on a canvas of its own.
EM_JS(void, tamrik_font_metrics, (int face, int bold, int height, int* out), {
  const m = Module.tamrikPage.text.metrics(face, !!bold, height);
  HEAP32[out >> 2] = m.ascent;
  HEAP32[(out >> 2) + 1] = m.descent;
  HEAP32[(out >> 2) + 2] = m.half;
});

EM_JS(int, tamrik_measure_run, (const char* utf8, int face, int bold, int height, int condensed), {
  return Module.tamrikPage.text.measure(UTF8ToString(utf8), face, !!bold, height, !!condensed);
});

EM_JS(void, tamrik_rasterize_run,
      (const char* utf8, int face, int bold, int height, int condensed, int x, int baseline,
       std::uint8_t* mask, int width, int mask_height), {
  Module.tamrikPage.text.rasterize(UTF8ToString(utf8), face, !!bold, height, !!condensed, x,
                                   baseline, HEAPU8.subarray(mask, mask + width * mask_height),
                                   width, mask_height);
});

namespace tamrik::web {
namespace bridge {
namespace {

// Font metrics of a face (0 gothic, 1 proportional gothic) at a pixel height: ascent,
// descent and the advance of a half-width cell, written to out[0..2].
void FontMetrics(int face, bool bold, int height, int* out) {
  tamrik_font_metrics(face, bold, height, out);
}
// Advance in whole pixels of a UTF-8 run; condensed runs are drawn at half width.
int MeasureRun(const char* utf8, int face, bool bold, int height, bool condensed) {
  return tamrik_measure_run(utf8, face, bold, height, condensed);
}
// Draws a run white-on-black and sets mask[y * width + x] to 1 where a pixel is covered by
// half or more; the run's origin is (x, baseline) in the mask.
void RasterizeRun(const char* utf8, int face, bool bold, int height, bool condensed, int x,
                  int baseline, std::uint8_t* mask, int width, int mask_height) {
  tamrik_rasterize_run(utf8, face, bold, height, condensed, x, baseline, mask, width, mask_height);
}

}  // namespace
}  // namespace bridge

namespace {

int FaceCode(const Font& font) { return font.face == FontFace::ProportionalGothic ? 1 : 0; }

// A run's text for the page: the yen sign, or its bytes decoded.
std::string RunUtf8(TextCodec& codec, const TextRun& run) {
  return run.yen ? std::string("\u00A5") : codec.SjisToUtf8(run.sjis);
}

// Advances as the page's canvas lays out text in the font, in whole pixels.
class WebGlyphMeasure final : public GlyphMeasure {
 public:
  explicit WebGlyphMeasure(TextCodec& codec) : codec_(codec) {}
  int HalfWidth(const Font& font) override {
    int metrics[3] = {};  // ascent, descent, half-width advance
    bridge::FontMetrics(FaceCode(font), font.bold, std::max(1, font.height), metrics);
    return metrics[2];
  }
  int Advance(const Font& font, const TextRun& run) override {
    return bridge::MeasureRun(RunUtf8(codec_, run).c_str(), FaceCode(font), font.bold,
                              std::max(1, font.height), false);
  }

 private:
  TextCodec& codec_;
};

}  // namespace

int WebTextRenderer::TextWidth(const Font& font, std::string_view sjis) {
  WebGlyphMeasure measure(codec_);
  return LayOutTextCells(font, sjis, measure).width;
}

const GlyphMask& WebTextRenderer::Render(const Font& font, std::string_view sjis) {
  if (const GlyphMask* known = cache_.Find(font, sjis)) return *known;

  WebGlyphMeasure measure(codec_);
  const TextCells layout = LayOutTextCells(font, sjis, measure);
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
  for (const TextRun& run : layout.runs) {
    bridge::RasterizeRun(RunUtf8(codec_, run).c_str(), FaceCode(font), font.bold, height,
                         run.condensed, run.x + margin, baseline + margin, room.data(), room_w,
                         room_h);
  }
  GlyphMask g = CropGlyphs(room, room_w, room_h, margin, margin, layout.width);
  return cache_.Keep(std::move(g));
}

void WebTextRenderer::TextOut(Surface& surface, int x, int y, std::string_view sjis) {
  if (surface.IsEmpty() || sjis.empty()) return;
  DrawGlyphs(surface, x, y, Render(surface.font, sjis));
}

}  // namespace tamrik::web
