// Rectangles and colours shared by every drawing routine of the engine.
#pragma once

#include <cstdint>

namespace tamrik {

// A rectangle with exclusive right and bottom edges.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
  constexpr Rect Offset(int dx, int dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0;
  int y = 0;
};

// A pixel value 0xFFRRGGBB (opaque 32-bit RGB); colour comparisons are exact on the
// low 24 bits.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<Color>(r & 255) << 16) | (static_cast<Color>(g & 255) << 8) |
         static_cast<Color>(b & 255);
}

inline constexpr Color kBlack = Rgb(0, 0, 0);
inline constexpr Color kWhite = Rgb(255, 255, 255);
inline constexpr Color kRed = Rgb(255, 0, 0);
inline constexpr Color kBlue = Rgb(0, 0, 255);
inline constexpr Color kYellow = Rgb(255, 255, 0);

}  // namespace tamrik
