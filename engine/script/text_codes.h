// The codes inside a scenario text, and the one reader of a text operand that every place
// holding such a text uses (the scenario image, the names in a slot file).
//
// A text ends at kEnd. Inside a message kNewLine, kNewPage and kWait act on the box; kColour
// and kSize take the next byte as their argument, which a text operand keeps with them
// whatever it is; kFirstMacro to kLastMacro stand for the name macros mcr[0] to mcr[15].
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/sjis.h"
#include "engine/script/script_state.h"

namespace tamrik::text_code {

inline constexpr std::uint8_t kEnd = 0;
inline constexpr std::uint8_t kNewLine = 1;
inline constexpr std::uint8_t kNewPage = 2;
inline constexpr std::uint8_t kColour = 3;
inline constexpr std::uint8_t kSize = 4;
inline constexpr std::uint8_t kWait = 5;
inline constexpr std::uint8_t kFirstMacro = 16;
inline constexpr std::uint8_t kLastMacro = 31;
inline constexpr int kTextMacros = kLastMacro - kFirstMacro + 1;

inline constexpr bool TakesArgument(std::uint8_t b) {
  return b == kColour || b == kSize;
}
inline constexpr bool IsMacro(std::uint8_t b) {
  return b >= kFirstMacro && b <= kLastMacro;
}

}  // namespace tamrik::text_code

namespace tamrik {

// Reads a text operand byte by byte from next() up to its end, the name macros expanded, into
// a short string: whatever passes its 255 bytes is cut.
template <class NextByte>
std::string ReadTextOperand(NextByte&& next, const std::array<std::string, kMacros>& mcr) {
  using namespace text_code;
  static_assert(kTextMacros <= kMacros);
  std::string s;
  s.reserve(kShortStringMax);
  const auto append = [&s](std::string_view part) {
    s.append(part.substr(0, kShortStringMax - std::min(kShortStringMax, s.size())));
  };
  for (;;) {
    const std::uint8_t b = next();
    if (b == kEnd) break;
    if (TakesArgument(b) || IsLeadByte(b)) {
      const char pair[2] = {static_cast<char>(b), static_cast<char>(next())};
      append(std::string_view(pair, 2));
    } else if (IsMacro(b)) {
      append(mcr[b - kFirstMacro]);
    } else {
      const char one = static_cast<char>(b);
      append(std::string_view(&one, 1));
    }
  }
  return s;
}

}  // namespace tamrik
