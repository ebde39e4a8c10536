/*
 * Runs a scenario's postfix expressions over a bounded stack of 32-bit values. Evaluate fetches
 * one code byte at a time, replaces the operands on the stack by their result and stops at kEnd.
 * Literals, variable indexes and flag numbers are words in the same stream, so each code must
 * consume exactly its own operand or the rest is misread. Most faults draw a text and evaluation
 * goes on to kEnd; a flag number out of range ends the program instead.
 */
#include "engine/script/stores.h"

#include <array>
#include <cstdlib>

#include "engine/graphics/display.h"
#include "engine/script/expression_codes.h"
#include "engine/script/image.h"
#include "engine/script/interpreter.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

constexpr std::string_view kInvalidExpression = "不正な計算式です。";
constexpr std::string_view kScenarioBug = "シナリオプログラムでのバグです。";

// The fixed evaluation stack: 255 values; popping an empty stack or pushing a 256th value
// marks the expression invalid instead of touching memory outside it.
class EvalStack {
 public:
  void Push(std::int32_t v) {
    if (size_ == values_.size()) {
      invalid_ = true;
      return;
    }
    values_[size_++] = v;
  }
  std::int32_t Pop() {
    if (size_ == 0) {
      // Nothing clears the mark, so one underflow decides the outcome at kEnd even if later pushes
      // balance the stack again.
      invalid_ = true;
      return 0;
    }
    return values_[--size_];
  }
  std::size_t Size() const { return size_; }
  bool Invalid() const { return invalid_; }

 private:
  std::array<std::int32_t, 255> values_;
  std::size_t size_ = 0;
  bool invalid_ = false;
};

// A fault text at the window's corner; it weighs on the tick's work like the bytes read.
void DrawFault(Engine& e, std::string_view text) {
  e.script.work_left -= kFaultTextWork;
  DrawScreenText(e, text);
}

// Keeps the low 32 bits. Callers compute in 64 bits first, since signed 32-bit overflow is
// undefined: 2147483647 + 1 comes back as -2147483648.
inline std::int32_t Wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace

void FlagOutOfRange(Engine& e) { ScenarioFault(e, "範囲外のフラグ指定"); }

std::uint16_t Evaluate(Engine& e) {
  using namespace expression_code;
  EvalStack stack;
  for (;;) {
    const std::uint8_t code = FetchByte(e);
    if (code == kEnd) break;
    if (IsBinary(code)) {
      // The right operand was pushed last and comes off first: 7, 2, kSubtract gives 7 - 2 = 5.
      const std::int32_t right = stack.Pop();
      const std::int32_t left = stack.Pop();
      std::int32_t r = 0;
      switch (code) {
        case kEqual:
          r = left == right;
          break;
        case kLess:
          r = left < right;
          break;
        case kGreater:
          r = left > right;
          break;
        case kLessOrEqual:
          r = left <= right;
          break;
        case kGreaterOrEqual:
          r = left >= right;
          break;
        case kNotEqual:
          r = left != right;
          break;
        case kAdd:
          r = Wrap(static_cast<std::int64_t>(left) + right);
          break;
        case kSubtract:
          r = Wrap(static_cast<std::int64_t>(left) - right);
          break;
        case kOr:
          r = left | right;
          break;
        case kXor:
          r = left ^ right;
          break;
        case kMultiply:
          r = Wrap(static_cast<std::int64_t>(left) * right);
          break;
        case kDivide:
        case kRemainder:
          // A zero divisor draws the fault and leaves r at 0, which is pushed as the result. The
          // divisor -1 is kept from the CPU's division, where -2147483648 / -1 would overflow;
          // negating in 64 bits wraps it to -2147483648.
          if (right == 0) {
            DrawFault(e, kScenarioBug);
          } else if (right == -1) {
            r = code == kDivide ? Wrap(-static_cast<std::int64_t>(left)) : 0;
          } else {
            r = code == kDivide ? left / right : left % right;
          }
          break;
        case kAnd:
          r = left & right;
          break;
        case kShiftLeft:
          // The count is taken modulo 32, as larger shifts are undefined: 33 shifts by 1.
          r = Wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(left) << (right & 31)));
          break;
        case kShiftRight:
          // Shifting the unsigned form fills with zeros, so -1 shifted by 28 gives 15, not -1.
          r = Wrap(static_cast<std::uint32_t>(left) >> (right & 31));
          break;
      }
      stack.Push(r);
      continue;
    }
    switch (code) {
      case kDrop:
        stack.Pop();
        break;
      case kAbs: {
        const std::int32_t x = stack.Pop();
        stack.Push(x < 0 ? Wrap(-static_cast<std::int64_t>(x)) : x);
        break;
      }
      case kNeg:
        stack.Push(Wrap(-static_cast<std::int64_t>(stack.Pop())));
        break;
      case kNot:
        stack.Push(~stack.Pop());
        break;
      case kLiteral:
        stack.Push(FetchWord(e));
        break;
      case kWork:
        stack.Push(Work(e, FetchWord(e)));
        break;
      case kFlag:
        stack.Push(GetFlag(e, FetchWord(e)));
        break;
      default:
        stack.Pop();
        DrawFault(e, kScenarioBug);
        break;
    }
  }
  const std::int32_t result = stack.Pop();
  // Tested after the last Pop, so that an expression which left no value is caught too.
  if (stack.Invalid()) {
    DrawFault(e, kInvalidExpression);
    return 0;
  }
  // Surplus values only draw the fault; the top one is still returned.
  if (stack.Size() != 0) DrawFault(e, kInvalidExpression);
  return static_cast<std::uint16_t>(result);
}

}  // namespace tamrik
