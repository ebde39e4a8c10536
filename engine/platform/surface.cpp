#include "engine/platform/surface.h"

#include <algorithm>
#include <cstring>

namespace tamrik {
namespace {

constexpr std::uint32_t kAlpha = 0xFF000000u;

// Applies op(source, destination) along a row. The fixed blocks of eight pixels let the
// compiler turn them into vector instructions at the usual optimisation levels.
template <typename Op>
inline void RowOp(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int n,
                  Op op) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 8; ++k) dst[i + k] = op(src[i + k], dst[i + k]);
  }
  for (; i < n; ++i) dst[i] = op(src[i], dst[i]);
}

// One row of a raster operation. Source and destination rows never overlap, except a
// rectangle copied onto itself.
void RasterRow(CopyMode mode, std::uint32_t* dst, const std::uint32_t* src, int n) {
  if (mode == CopyMode::SrcCopy) {
    std::memmove(dst, src, static_cast<std::size_t>(n) * 4);
    return;
  }
  if (dst == src) {
    for (int i = 0; i < n; ++i) {
      std::uint32_t out = dst[i];
      RasterRow(mode, &out, &dst[i], 1);
      dst[i] = out;
    }
    return;
  }
  switch (mode) {
    case CopyMode::SrcCopy:
      break;
    case CopyMode::SrcAnd:
      RowOp(dst, src, n, [](std::uint32_t s, std::uint32_t d) { return s & d; });
      break;
    case CopyMode::SrcPaint:
      RowOp(dst, src, n, [](std::uint32_t s, std::uint32_t d) { return s | d; });
      break;
    case CopyMode::MergePaint:
      RowOp(dst, src, n, [](std::uint32_t s, std::uint32_t d) { return ~s | d | kAlpha; });
      break;
    case CopyMode::NotSrcCopy:
      RowOp(dst, src, n, [](std::uint32_t s, std::uint32_t) { return ~s | kAlpha; });
      break;
  }
}

}  // namespace

Surface::Surface(int width, int height, Color fill) { Reset(width, height, fill); }

void Surface::Reset(int width, int height, Color fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
  changed_.Clear();
  changed_.Add(Bounds());
}

void Surface::Release() {
  width_ = height_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
  changed_.Clear();
}

std::int64_t Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return Row(y)[x] & 0xFFFFFFu;
}

void Surface::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  RowAt(y)[x] = c | kAlpha;
  changed_.Add({x, y, x + 1, y + 1});
}

void Surface::Blit(int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
  // Clip against the source, then against the destination, moving both origins together.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, src.width_ - sx, width_ - dx});
  h = std::min({h, src.height_ - sy, height_ - dy});
  if (w <= 0 || h <= 0) return;
  changed_.Add({dx, dy, dx + w, dy + h});

  const bool same = &src == this;
  if (same && dy > sy) {
    // Overlapping rows moving down: walk bottom-up so no source row is overwritten first.
    for (int y = h - 1; y >= 0; --y) RasterRow(copy_mode, RowAt(dy + y) + dx, src.RowAt(sy + y) + sx, w);
    return;
  }
  if (same && dy == sy && dx != sx && copy_mode != CopyMode::SrcCopy) {
    std::vector<std::uint32_t> tmp(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
      std::memcpy(tmp.data(), src.RowAt(sy + y) + sx, tmp.size() * 4);
      RasterRow(copy_mode, RowAt(dy + y) + dx, tmp.data(), w);
    }
    return;
  }
  for (int y = 0; y < h; ++y) RasterRow(copy_mode, RowAt(dy + y) + dx, src.RowAt(sy + y) + sx, w);
}

void Surface::CopyRect(const Rect& dst, const Surface& src, const Rect& src_rect) {
  if (dst.Empty() || src_rect.Empty()) return;
  if (dst.Width() == src_rect.Width() && dst.Height() == src_rect.Height()) {
    Blit(dst.Left, dst.Top, src, src_rect.Left, src_rect.Top, dst.Width(), dst.Height());
    return;
  }
  // A stretched copy: nearest neighbour, through a temporary of the source rectangle.
  Surface part(src_rect.Width(), src_rect.Height());
  part.Blit(0, 0, src, src_rect.Left, src_rect.Top, src_rect.Width(), src_rect.Height());
  Surface scaled(dst.Width(), dst.Height());
  scaled.StretchDraw(scaled.Bounds(), part);
  Blit(dst.Left, dst.Top, scaled, 0, 0, dst.Width(), dst.Height());
}

void Surface::Draw(int x, int y, const Surface& src) {
  Blit(x, y, src, 0, 0, src.width_, src.height_);
}

void Surface::StretchDraw(const Rect& dst, const Surface& src) { StretchDraw(dst, src, dst); }

void Surface::StretchDraw(const Rect& dst, const Surface& src, const Rect& clip) {
  const int dw = dst.Width();
  const int dh = dst.Height();
  if (dw <= 0 || dh <= 0 || src.IsEmpty()) return;
  const Rect area = Intersection(Intersection(dst, clip), Bounds());
  if (area.Empty()) return;
  if (dw == src.width_ && dh == src.height_) {
    const CopyMode saved = copy_mode;
    copy_mode = CopyMode::SrcCopy;
    Blit(area.Left, area.Top, src, area.Left - dst.Left, area.Top - dst.Top, area.Width(),
         area.Height());
    copy_mode = saved;
    return;
  }
  changed_.Add(area);
  const int x0 = area.Left;
  const int x1 = area.Right;
  const int y0 = area.Top;
  const int y1 = area.Bottom;
  stretch_columns_.resize(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    stretch_columns_[x - x0] =
        static_cast<int>(static_cast<std::int64_t>(x - dst.Left) * src.width_ / dw);
  }
  const int* cols = stretch_columns_.data();
  int last_sy = -1;
  std::uint32_t* last_row = nullptr;
  for (int y = y0; y < y1; ++y) {
    const int sy = static_cast<int>(static_cast<std::int64_t>(y - dst.Top) * src.height_ / dh);
    std::uint32_t* out = RowAt(y) + x0;
    if (sy == last_sy) {
      std::memcpy(out, last_row, static_cast<std::size_t>(x1 - x0) * 4);
    } else {
      const std::uint32_t* in = src.RowAt(sy);
      for (int i = 0; i < x1 - x0; ++i) out[i] = in[cols[i]];
      last_sy = sy;
      last_row = out;
    }
  }
}

// The smooth stretch blends every pixel of a large window: its loops are worth vector code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("O3")
#endif

namespace {

// Blends two pixels, w/256 of b: red and blue travel together in one word, green alone.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0xFF00u) * v + (b & 0xFF00u) * w) >> 8) & 0xFF00u;
  return 0xFF000000u | rb | g;
}

// The source position of a destination pixel's centre, in 1/256 pixels, clamped to the
// source: its whole part and its fraction.
inline void SourceAt(int d, int src_extent, int dst_extent, int& whole, std::uint32_t& frac) {
  std::int64_t p = ((2 * static_cast<std::int64_t>(d) + 1) * src_extent * 256) / (2 * dst_extent) - 128;
  p = std::clamp<std::int64_t>(p, 0, (static_cast<std::int64_t>(src_extent) - 1) * 256);
  whole = static_cast<int>(p >> 8);
  frac = static_cast<std::uint32_t>(p & 255);
}

}  // namespace

void Surface::StretchDrawSmooth(const Rect& dst, const Surface& src) {
  StretchDrawSmooth(dst, src, dst);
}

void Surface::StretchDrawSmooth(const Rect& dst, const Surface& src, const Rect& clip) {
  const int dw = dst.Width();
  const int dh = dst.Height();
  if (dw <= 0 || dh <= 0 || src.IsEmpty()) return;
  if (dw == src.width_ && dh == src.height_) {
    StretchDraw(dst, src, clip);
    return;
  }
  const Rect area = Intersection(Intersection(dst, clip), Bounds());
  if (area.Empty()) return;
  changed_.Add(area);
  const int x0 = area.Left;
  const int x1 = area.Right;
  const int y0 = area.Top;
  const int y1 = area.Bottom;
  const int n = x1 - x0;
  stretch_columns_.resize(static_cast<std::size_t>(n));
  smooth_weights_.resize(static_cast<std::size_t>(n));
  for (int x = x0; x < x1; ++x) {
    SourceAt(x - dst.Left, src.width_, dw, stretch_columns_[x - x0], smooth_weights_[x - x0]);
  }
  // The two source rows around a destination row, each stretched across once and reused
  // by every destination row between them.
  smooth_rows_.resize(static_cast<std::size_t>(2 * n));
  std::uint32_t* across[2] = {smooth_rows_.data(), smooth_rows_.data() + n};
  int across_sy[2] = {-1, -1};
  const auto stretch_across = [&](int sy, int slot) {
    if (across_sy[slot] == sy) return;
    const std::uint32_t* in = src.Row(sy);
    const int last = src.width_ - 1;
    for (int i = 0; i < n; ++i) {
      const int sx = stretch_columns_[i];
      across[slot][i] = Blend(in[sx], in[std::min(sx + 1, last)], smooth_weights_[i]);
    }
    across_sy[slot] = sy;
  };
  int last_sy = -1;
  std::uint32_t last_w = 0;
  std::uint32_t* last_row = nullptr;
  for (int y = y0; y < y1; ++y) {
    int sy = 0;
    std::uint32_t w = 0;
    SourceAt(y - dst.Top, src.height_, dh, sy, w);
    std::uint32_t* out = RowAt(y) + x0;
    if (sy == last_sy && w == last_w) {
      std::memcpy(out, last_row, static_cast<std::size_t>(n) * 4);
      continue;
    }
    const int below = std::min(sy + 1, src.height_ - 1);
    // Keep the row that the previous destination row already stretched.
    if (across_sy[1] == sy) {
      std::swap(across[0], across[1]);
      std::swap(across_sy[0], across_sy[1]);
    }
    stretch_across(sy, 0);
    if (w == 0) {
      std::memcpy(out, across[0], static_cast<std::size_t>(n) * 4);
    } else {
      stretch_across(below, 1);
      // In blocks of a fixed size, which the compiler turns into vector code.
      const std::uint32_t* a = across[0];
      const std::uint32_t* b = across[1];
      int i = 0;
      for (; i + 16 <= n; i += 16) {
        for (int k = 0; k < 16; ++k) out[i + k] = Blend(a[i + k], b[i + k], w);
      }
      for (; i < n; ++i) out[i] = Blend(a[i], b[i], w);
    }
    last_sy = sy;
    last_w = w;
    last_row = out;
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

void Surface::FillRect(const Rect& r) {
  const int x0 = std::max(0, r.Left);
  const int x1 = std::min(width_, r.Right);
  const int y0 = std::max(0, r.Top);
  const int y1 = std::min(height_, r.Bottom);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t c = brush_color | kAlpha;
  for (int y = y0; y < y1; ++y) std::fill(RowAt(y) + x0, RowAt(y) + x1, c);
  changed_.Add({x0, y0, x1, y1});
}

void Surface::Fill(Color c) {
  std::fill(pixels_.begin(), pixels_.end(), c | kAlpha);
  changed_.Add(Bounds());
}

Rect StretchedArea(const Rect& dst, const Surface& src, const Rect& src_rect) {
  const int dw = dst.Width();
  const int dh = dst.Height();
  const Rect r = Intersection(src_rect, src.Bounds());
  if (dw <= 0 || dh <= 0 || r.Empty()) return {};
  // Pixel x of dst shows source column (x - dst.Left) * sw div dw, which lies in
  // [a, b) exactly when x - dst.Left lies in [ceil(a * dw / sw), ceil(b * dw / sw)).
  const auto first = [](int a, int d, int s) {
    return static_cast<int>((static_cast<std::int64_t>(a) * d + s - 1) / s);
  };
  const int sw = src.Width();
  const int sh = src.Height();
  return Intersection({dst.Left + first(r.Left, dw, sw), dst.Top + first(r.Top, dh, sh),
                       dst.Left + first(r.Right, dw, sw), dst.Top + first(r.Bottom, dh, sh)},
                      dst);
}

}  // namespace tamrik
