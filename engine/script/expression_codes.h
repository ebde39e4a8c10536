// The codes of a compiled expression: a postfix program over a stack of 32-bit values, ended
// by kEnd. The interpreter evaluates them; the assembler writes and the disassembler reads
// them.
#pragma once

#include <cstdint>

namespace tamrik::expression_code {

enum : std::uint8_t {
  kEnd = 0,
  kDrop = 1,  // drops the top value
  // Binary operators: the top value is the right operand.
  kEqual = 2,
  kLess = 3,
  kGreater = 4,
  kLessOrEqual = 5,
  kGreaterOrEqual = 6,
  kNotEqual = 7,
  kAdd = 8,
  kSubtract = 9,
  kOr = 10,
  kXor = 11,
  kMultiply = 12,
  kDivide = 13,
  kRemainder = 14,
  kAnd = 15,
  kShiftLeft = 16,
  kShiftRight = 17,
  // Unary operators on the top value.
  kAbs = 18,
  kNeg = 19,
  kNot = 20,
  // Followed by a 16-bit little-endian operand: a number, a variable's or a flag's index.
  kLiteral = 21,
  kWork = 22,
  kFlag = 23,
};

inline constexpr bool IsBinary(std::uint8_t code) {
  return code >= kEqual && code <= kShiftRight;
}
inline constexpr bool HasOperand(std::uint8_t code) {
  return code >= kLiteral && code <= kFlag;
}

}  // namespace tamrik::expression_code
