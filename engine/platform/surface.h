// An off-screen 32-bit RGB picture with the canvas state the engine draws with:
// copy mode, brush colour and font. Every raster operation clips to both surfaces. A surface
// keeps the region it was written to since its changes were last taken, so that only what
// changed is shown again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/geometry.h"
#include "engine/platform/region.h"

namespace tamrik {

// Raster operations of the original canvas, by their ternary operation codes.
enum class CopyMode : std::uint32_t {
  SrcCopy = 0xCC0020,     // source
  SrcAnd = 0x8800C6,      // source AND destination
  SrcPaint = 0xEE0086,    // source OR destination
  MergePaint = 0xBB0226,  // (NOT source) OR destination
  NotSrcCopy = 0x330008,  // NOT source
};

enum class FontFace : std::uint8_t { Gothic, ProportionalGothic };

// The canvas font: a cell height in pixels, a colour and the weight.
struct Font {
  int height = 16;
  Color color = kBlack;
  bool bold = true;
  FontFace face = FontFace::Gothic;
  friend bool operator==(const Font&, const Font&) = default;
};

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Color fill = kBlack);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Replaces size and content; the canvas state (mode, brush, font) is kept.
  void Reset(int width, int height, Color fill = kBlack);
  void Release();

  // Writable access counts as a change: of row y, or of the whole surface.
  std::uint32_t* Row(int y) {
    changed_.Add({0, y, width_, y + 1});
    return RowAt(y);
  }
  const std::uint32_t* Row(int y) const { return RowAt(y); }
  std::uint32_t* Data() {
    changed_.Add(Bounds());
    return pixels_.data();
  }
  const std::uint32_t* Data() const { return pixels_.data(); }

  // What was written since the changes were last taken (clipped to the surface).
  const Region& Changed() const { return changed_; }
  Region TakeChanged() {
    Region r = changed_;
    changed_.Clear();
    return r;
  }

  // The colour at (x, y), or no value (-1) outside the surface.
  std::int64_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);

  // Copies src_rect of src onto dst (same size: a plain copy; other sizes: a
  // nearest-neighbour stretch) under the current copy mode. src may be this surface.
  void CopyRect(const Rect& dst, const Surface& src, const Rect& src_rect);
  // Copies the whole of src with its top-left corner at (x, y) under the copy mode.
  void Draw(int x, int y, const Surface& src);
  // Stretches the whole of src into dst (plain copy, nearest neighbour).
  void StretchDraw(const Rect& dst, const Surface& src);
  // The same, writing only the pixels of dst inside clip: each one gets exactly the value
  // the whole stretch gives it.
  void StretchDraw(const Rect& dst, const Surface& src, const Rect& clip);
  // The same with bilinear filtering: each pixel blends the four source pixels around
  // its centre.
  void StretchDrawSmooth(const Rect& dst, const Surface& src);
  void StretchDrawSmooth(const Rect& dst, const Surface& src, const Rect& clip);
  // Fills r with the brush colour.
  void FillRect(const Rect& r);
  void Fill(Color c);

  CopyMode copy_mode = CopyMode::SrcCopy;
  Color brush_color = kWhite;
  Font font;

 private:
  void Blit(int dx, int dy, const Surface& src, int sx, int sy, int w, int h);
  std::uint32_t* RowAt(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* RowAt(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::vector<int> stretch_columns_;  // reused column map of StretchDraw
  Region changed_;
  // Reused scratch of StretchDrawSmooth: column weights and two source rows stretched
  // across.
  std::vector<std::uint32_t> smooth_weights_;
  std::vector<std::uint32_t> smooth_rows_;
};

// The pixels of dst that StretchDraw(dst, src) takes from src_rect of src: exactly those
// whose value changes when only src_rect of src does.
Rect StretchedArea(const Rect& dst, const Surface& src, const Rect& src_rect);

}  // namespace tamrik
