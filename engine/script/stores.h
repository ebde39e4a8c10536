// The flag and variable stores and the expression evaluator.
#pragma once

#include <cstdint>

#include "engine/shell/engine.h"

namespace tamrik {

// The range error of a flag number above 4095: the error box, then Shutdown.
[[noreturn]] void FlagOutOfRange(Engine& e);

// Flag n := value != 0. A flag number above 4095 shows the range error and ends the program.
inline void SetFlag(Engine& e, std::uint16_t n, std::uint16_t value) {
  if (n > 4095) [[unlikely]] FlagOutOfRange(e);
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << (n % 16));
  std::uint16_t& word = e.script.flag[n / 16];
  word = value != 0 ? (word | bit) : (word & ~bit);
}

inline std::uint16_t GetFlag(Engine& e, std::uint16_t n) {
  if (n > 4095) [[unlikely]] FlagOutOfRange(e);
  return (e.script.flag[n / 16] >> (n % 16)) & 1u;
}

// work[index mod 256]: variable indexes above 255 wrap.
inline std::int16_t& Work(Engine& e, std::uint16_t index) { return e.script.work[index & 0xFF]; }

// Evaluates the postfix expression at inx and returns the low 16 bits of its result.
std::uint16_t Evaluate(Engine& e);

}  // namespace tamrik
