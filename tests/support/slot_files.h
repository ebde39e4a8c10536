// Slot files built by hand from the layout, and the cursor sprites that restoring a slot
// loads.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/fixtures.h"

namespace tamrik::test {

struct SlotSpec {
  bool signature = true;
  std::uint8_t reso = 100, mouse = 1, speed = 32, source = 0;
  std::array<std::string, 4> names;                // mcr[0] to mcr[3], Shift-JIS, at most 12 bytes
  std::vector<std::pair<int, std::int16_t>> work;  // variables other than 0
  std::vector<std::pair<int, std::uint16_t>> flag;
};

// 8 signature bytes, 4 setting bytes, 4 zeros, names mcr[2], mcr[0], mcr[3], mcr[1] in 12-byte
// fields, then 256 variables and 256 flag words, little-endian: 1088 bytes.
inline Bytes SlotBytes(const SlotSpec& s) {
  Bytes b(1088, 0);
  if (s.signature) std::memcpy(b.data(), "Morvane", 7);
  b[8] = s.reso;
  b[9] = s.mouse;
  b[10] = s.speed;
  b[11] = s.source;
  const int macro_at[4] = {28, 52, 16, 40};
  for (int m = 0; m < 4; ++m)
    std::memcpy(b.data() + macro_at[m], s.names[m].data(), s.names[m].size());
  for (auto [i, v] : s.work) {
    b[64 + 2 * i] = static_cast<std::uint8_t>(v & 0xFF);
    b[65 + 2 * i] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  for (auto [i, v] : s.flag) {
    b[576 + 2 * i] = static_cast<std::uint8_t>(v & 0xFF);
    b[577 + 2 * i] = static_cast<std::uint8_t>(v >> 8);
  }
  return b;
}

// CURSOR/CSR01.BMP to CSR07.BMP and their masks: sprite n is n pixels wide.
inline void WriteCursorSprites(const GameFolder& game) {
  const auto dir = game.root() / "data" / "CURSOR";
  for (int n = 1; n <= 7; ++n) {
    const std::string nn = "CSR0" + std::to_string(n);
    WriteBmp(dir / (nn + ".BMP"), n, 4, kBlack);
    WriteBmp(dir / (nn + "M.BMP"), n, 4, kWhite);
  }
}

}  // namespace tamrik::test
