// Shift-JIS byte rules shared by the text decoder, the typing, the menus and the names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrik {

// 0x81-0x9F and 0xE0-0xFF begin a two-byte character.
constexpr bool IsLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; }

// Short strings hold at most 255 bytes, sstr names at most 16: longer values are cut.
inline constexpr std::size_t kShortStringMax = 255;
inline constexpr std::size_t kNameMax = 16;

inline std::string CutTo(std::string_view s, std::size_t max) {
  return std::string(s.substr(0, max));
}

// The longest start of the Shift-JIS text s of at most max bytes that does not split a
// double-byte character.
inline std::string_view CutWhole(std::string_view s, std::size_t max) {
  if (s.size() <= max) return s;
  std::size_t end = 0;
  while (end < s.size()) {
    const std::size_t len = IsLeadByte(static_cast<std::uint8_t>(s[end])) ? 2 : 1;
    if (end + len > max) break;
    end += len;
  }
  return s.substr(0, end);
}

}  // namespace tamrik
