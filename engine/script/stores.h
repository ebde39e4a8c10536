// The flag and variable stores and the expression evaluator.
#pragma once

#include <cstdint>

namespace tamrik {

struct Engine;

// Flag n := value != 0. A flag number above 4095 shows the range error and ends the program.
void SetFlag(Engine& e, std::uint16_t n, std::uint16_t value);
std::uint16_t GetFlag(Engine& e, std::uint16_t n);

// work[index mod 256]: variable indexes above 255 wrap.
std::int16_t& Work(Engine& e, std::uint16_t index);

// Evaluates the postfix expression at inx and returns the low 16 bits of its result.
std::uint16_t Evaluate(Engine& e);

}  // namespace tamrik
