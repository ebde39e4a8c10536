/*
 * Runs small postfix byte programs through the engine's expression evaluator and checks the 16-bit
 * result, the error texts drawn and the final read position. Helpers build the bytes: operands are
 * pushed first, an operator code follows, and 0 ends the expression. Every test is a table of
 * cases fed to one shared check, which copies a case into script memory, points the reader at it
 * and evaluates. Cases in a table run on the same engine, so the variables and the flag set up
 * beforehand are common inputs, and drawn texts are cleared before each evaluation.
 */
#include <gtest/gtest.h>

#include "engine/script/image.h"
#include "engine/script/stores.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::W;

// Expected when the stack does not end with exactly one value, when an operator lacks operands, or
// when too many values are pushed.
constexpr const char* kInvalid = "不正な計算式です。";
// Expected for an unknown code and for division or remainder by zero.
constexpr const char* kBug = "シナリオプログラムでのバグです。";

// Code 21 pushes a 16-bit literal, low byte first: Lit(5) gives 21, 5, 0. The value is
// zero-extended, so 65535 stays positive in 32 bits.
Bytes Lit(std::uint16_t n) {
  return Cat({{21}, W(n)});
}
// Code 22 pushes a work variable, sign-extended to 32 bits. The index wraps at 256, so 259 reads
// work[3].
Bytes Var(std::uint16_t i) {
  return Cat({{22}, W(i)});
}
// Code 23 pushes a flag as 0 or 1.
Bytes Flag(std::uint16_t f) {
  return Cat({{23}, W(f)});
}

struct ExprCase {
  const char* what;
  Bytes code;  // the whole expression, end code included
  // Low 16 bits of the 32-bit value, so -1 is expected as 65535.
  std::uint16_t result;
  std::vector<std::string> drawn;  // texts drawn on the window, in order
};

class Expression : public test::EngineTest {
 protected:
  void PrepareGame() override { game_.ScenarioSource("INIT", "end"); }
  void SetUp() override {
    // The base setup has to succeed first, because the lines below dereference h_; a fatal failure
    // there ends this setup too.
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    h_->engine.script.work[3] = 4;
    // A negative variable lets cases tell sign-extended variables from zero-extended literals.
    h_->engine.script.work[7] = -1;
    SetFlag(h_->engine, 12, 1);
  }

  // Evaluates the code placed at offset 100 and checks the result, the texts drawn and
  // that reading stopped just after the end code.
  void Check(const ExprCase& c) {
    SCOPED_TRACE(c.what);
    Engine& e = h_->engine;
    // The copy has no bounds check, so snx must hold 100 bytes plus the longest case. That is 1024
    // bytes: 256 three-byte literals, 255 drops and the end code.
    std::copy(c.code.begin(), c.code.end(), e.script.snx.begin() + 100);
    SetInx(e, 100);
    // Texts from the previous case would otherwise be counted against this one.
    h_->window.screen_text.clear();
    EXPECT_EQ(Evaluate(e), c.result);
    // Holds for faulty expressions as well: an error must not stop reading before the end code.
    EXPECT_EQ(e.script.inx, 100 + c.code.size());
    std::vector<std::string> drawn;
    for (const auto& [tick, text] : h_->window.screen_text) drawn.push_back(text);
    EXPECT_EQ(drawn, c.drawn);
  }
};

TEST_F(Expression, OperatorsFollowSignedThirtyTwoBitArithmetic) {
  // A lone result of 65535 could come from 65535 or -1, so the comparison with work[7] separates
  // them. 1000 * 70 is 70000, and 70000 - 65536 leaves 4464. For the bitwise chain, 12 or 3 is 15,
  // xor 5 is 10, and 14 leaves 10.
  const ExprCase cases[] = {
      {"work[3] + 5 < 10", {22, 3, 0, 21, 5, 0, 8, 21, 10, 0, 3, 0}, 1, {}},
      {"literal 65535 is not -1", Cat({Lit(65535), {0}}), 65535, {}},
      {"work[7] = 65535 is false", Cat({Var(7), Lit(65535), {2, 0}}), 0, {}},
      {"work[7] = -1 is true", Cat({Var(7), Lit(1), {19, 2, 0}}), 1, {}},
      {"comparisons are signed", Cat({Var(7), Lit(1), {3, 0}}), 1, {}},
      {"7 div 2", Cat({Lit(7), Lit(2), {13, 0}}), 3, {}},
      {"-7 div 2", Cat({Lit(7), {19}, Lit(2), {13, 0}}), static_cast<std::uint16_t>(-3), {}},
      {"-7 mod 2", Cat({Lit(7), {19}, Lit(2), {14, 0}}), static_cast<std::uint16_t>(-1), {}},
      {"7 mod -2", Cat({Lit(7), Lit(2), {19, 14, 0}}), 1, {}},
      {"1000 * 70 keeps its low 16 bits", Cat({Lit(1000), Lit(70), {12, 0}}), 4464, {}},
      {"1 shl 33 shifts by 1", Cat({Lit(1), Lit(33), {16, 0}}), 2, {}},
      {"-1 shr 28 shifts zeros in", Cat({Lit(1), {19}, Lit(28), {17, 0}}), 15, {}},
      {"minimum div -1 wraps", Cat({Lit(1), Lit(31), {16}, Lit(1), {19, 13, 0}}), 0, {}},
      {"minimum mod -1", Cat({Lit(1), Lit(31), {16}, Lit(1), {19, 14, 0}}), 0, {}},
      {"abs of a negative", Cat({Lit(5), {19, 18, 0}}), 5, {}},
      {"not 0", Cat({Lit(0), {20, 0}}), 65535, {}},
      {"or, xor, and", Cat({Lit(12), Lit(3), {10}, Lit(5), {11}, Lit(14), {15, 0}}), 10, {}},
      {"> <= >= <>", Cat({Lit(2), Lit(1), {4}, Lit(1), {5}, Lit(1), {6}, Lit(0), {7, 0}}), 1, {}},
      {"flag read", Cat({Flag(12), Flag(13), {8, 0}}), 1, {}},
      {"variable index modulo 256", Cat({Var(256 + 3), {0}}), 4, {}},
  };
  for (const ExprCase& c : cases) Check(c);
}

// Pushes a value the way a scenario does: a literal, negated when below zero.
Bytes Push(int v) {
  // Literals cannot be negative, so -5 becomes 21, 5, 0, 19. Only -65535 to 65535 survives the
  // cast to 16 bits.
  return v < 0 ? Cat({Lit(static_cast<std::uint16_t>(-v)), {19}}) : Lit(static_cast<std::uint16_t>(v));
}
// left, right, then the operator: left is pushed first.
Bytes Bin(int left, int right, std::uint8_t code) {
  // The end code is already appended, so longer chains are spelled out with Cat instead. Bin(5, 3,
  // kSub) gives 21, 5, 0, 21, 3, 0, 9, 0.
  return Cat({Push(left), Push(right), {code, 0}});
}
Bytes Un(int x, std::uint8_t code) {
  return Cat({Push(x), {code, 0}});
}
// Turns a signed expectation into the form results are compared in: Low(-3) is 65533.
constexpr std::uint16_t Low(std::int64_t v) {
  return static_cast<std::uint16_t>(v & 0xFFFF);
}

TEST_F(Expression, EachOperatorAtItsEdgesWithItsOperandsInOrder) {
  // Values count up from 2 and must match the evaluator's codes, so the order matters: inserting a
  // name would shift all those after it.
  enum : std::uint8_t { kEq = 2, kLt, kGt, kLe, kGe, kNe, kAdd, kSub, kOr, kXor, kMul, kDiv, kMod,
                        kAnd, kShl, kShr, kAbs, kNeg, kNot };
  // To see beyond the 16-bit result, some cases compare with 0 or shift right before ending. 65535
  // * 65535 is 0xFFFE0001 in 32 bits, and shr 16 exposes 0xFFFE, or 65534. Likewise 65535 + 1
  // would read as 0 in 16 bits, yet tests as above 0.
  const ExprCase cases[] = {
      // Each comparison with left below, equal to and above right, signed.
      {"2 = 3", Bin(2, 3, kEq), 0, {}},   {"3 = 3", Bin(3, 3, kEq), 1, {}},
      {"4 = 3", Bin(4, 3, kEq), 0, {}},   {"2 < 3", Bin(2, 3, kLt), 1, {}},
      {"3 < 3", Bin(3, 3, kLt), 0, {}},   {"4 < 3", Bin(4, 3, kLt), 0, {}},
      {"2 > 3", Bin(2, 3, kGt), 0, {}},   {"3 > 3", Bin(3, 3, kGt), 0, {}},
      {"4 > 3", Bin(4, 3, kGt), 1, {}},   {"2 <= 3", Bin(2, 3, kLe), 1, {}},
      {"3 <= 3", Bin(3, 3, kLe), 1, {}},  {"4 <= 3", Bin(4, 3, kLe), 0, {}},
      {"2 >= 3", Bin(2, 3, kGe), 0, {}},  {"3 >= 3", Bin(3, 3, kGe), 1, {}},
      {"4 >= 3", Bin(4, 3, kGe), 1, {}},  {"2 != 3", Bin(2, 3, kNe), 1, {}},
      {"3 != 3", Bin(3, 3, kNe), 0, {}},  {"4 != 3", Bin(4, 3, kNe), 1, {}},
      {"-1 < 1", Bin(-1, 1, kLt), 1, {}}, {"1 > -1", Bin(1, -1, kGt), 1, {}},
      {"-1 >= 65535", Bin(-1, 65535, kGe), 0, {}},
      {"-1 <= -2", Bin(-1, -2, kLe), 0, {}},
      {"work[7] < 0: variables are sign-extended", Cat({Var(7), Lit(0), {kLt, 0}}), 1, {}},
      // Arithmetic: operand order, signs and the 32-bit width beneath the 16-bit result.
      {"5 + 3", Bin(5, 3, kAdd), 8, {}},
      {"-5 + 3", Bin(-5, 3, kAdd), Low(-2), {}},
      {"65535 + 1 is 65536, above 0", Cat({Lit(65535), Lit(1), {kAdd}, Lit(0), {kGt, 0}}), 1, {}},
      {"5 - 3", Bin(5, 3, kSub), 2, {}},
      {"3 - 5", Bin(3, 5, kSub), Low(-2), {}},
      {"-3 - -5", Bin(-3, -5, kSub), 2, {}},
      {"0 - 65535 is below 0", Cat({Lit(0), Lit(65535), {kSub}, Lit(0), {kLt, 0}}), 1, {}},
      {"-3 * 4", Bin(-3, 4, kMul), Low(-12), {}},
      {"-3 * -4", Bin(-3, -4, kMul), 12, {}},
      {"65535 * 65535 keeps the low 32 bits",
       Cat({Lit(65535), Lit(65535), {kMul}, Lit(16), {kShr, 0}}), 65534, {}},
      {"7 div 2", Bin(7, 2, kDiv), 3, {}},
      {"2 div 7", Bin(2, 7, kDiv), 0, {}},
      {"-7 div 2", Bin(-7, 2, kDiv), Low(-3), {}},
      {"7 div -2", Bin(7, -2, kDiv), Low(-3), {}},
      {"-7 div -2", Bin(-7, -2, kDiv), 3, {}},
      {"7 mod 3", Bin(7, 3, kMod), 1, {}},
      {"3 mod 7", Bin(3, 7, kMod), 3, {}},
      {"-7 mod 3", Bin(-7, 3, kMod), Low(-1), {}},
      {"7 mod -3", Bin(7, -3, kMod), 1, {}},
      {"-7 mod -3", Bin(-7, -3, kMod), Low(-1), {}},
      // Shifts: the count is right's low 5 bits; right shifts bring zeros in.
      {"3 shl 2", Bin(3, 2, kShl), 12, {}},
      {"2 shl 3", Bin(2, 3, kShl), 16, {}},
      {"1 shl 32 shifts by 0", Bin(1, 32, kShl), 1, {}},
      {"1 shl 16 leaves the low 16 bits", Bin(1, 16, kShl), 0, {}},
      {"-1 shl 4", Bin(-1, 4, kShl), Low(-16), {}},
      {"12 shr 2", Bin(12, 2, kShr), 3, {}},
      {"2 shr 12", Bin(2, 12, kShr), 0, {}},
      {"65536 shr 16", Cat({Lit(65535), Lit(1), {kAdd}, Lit(16), {kShr, 0}}), 1, {}},
      {"-1 shr 16", Bin(-1, 16, kShr), 0xFFFF, {}},
      {"-1 shr 31 brings zeros in", Bin(-1, 31, kShr), 1, {}},
      {"-16 shr 33 shifts by 1", Bin(-16, 33, kShr), Low(-8), {}},
      // Bitwise operators.
      {"12 or 10", Bin(12, 10, kOr), 14, {}},
      {"12 xor 10", Bin(12, 10, kXor), 6, {}},
      {"12 and 10", Bin(12, 10, kAnd), 8, {}},
      {"-1 and 65535 keeps 32 bits", Cat({Push(-1), Lit(65535), {kAnd}, Lit(0), {kGt, 0}}), 1, {}},
      // One-operand codes.
      {"abs -5", Un(-5, kAbs), 5, {}},
      {"abs 5", Un(5, kAbs), 5, {}},
      {"neg 5", Un(5, kNeg), Low(-5), {}},
      {"neg -5", Un(-5, kNeg), 5, {}},
      {"neg 0", Un(0, kNeg), 0, {}},
      {"not 0", Un(0, kNot), 0xFFFF, {}},
      {"not -1", Un(-1, kNot), 0, {}},
      {"not 0 is -1 in 32 bits", Cat({Lit(0), {kNot}, Lit(0), {kLt, 0}}), 1, {}},
      {"flags read 0 or 1", Cat({Flag(12), Flag(12), {kAdd}, Flag(11), {kAdd, 0}}), 2, {}},
  };
  for (const ExprCase& c : cases) Check(c);
}

TEST_F(Expression, FaultsAreDrawnOnTheWindowAndEvaluationGoesOn) {
  Bytes overflow;
  // One value more than the stack takes.
  for (int i = 0; i < 256; ++i) overflow = Cat({overflow, Lit(1)});
  Bytes full;  // 255 values fit
  // Distinct values from 0 to 254 make the result show that the last one pushed is on top.
  for (int i = 0; i < 255; ++i) full = Cat({full, Lit(static_cast<std::uint16_t>(i))});
  // An unknown code also drops the top value: after 5, 6, 7, codes 24 and 255 leave 5, and adding
  // 9 gives 14. With values left over, the result is still the top one. Overflow instead yields 0
  // and a single text, even when 255 drops follow.
  const ExprCase cases[] = {
      {"values left over", Cat({Lit(1), Lit(2), {0}}), 2, {kInvalid}},
      {"code 1 drops the top", Cat({Lit(1), Lit(2), {1, 0}}), 1, {}},
      {"code 30 then an empty stack", Cat({Lit(5), {30, 0}}), 0, {kBug, kInvalid}},
      {"each bad code draws once",
       Cat({Lit(5), Lit(6), Lit(7), {24, 255}, Lit(9), {8, 0}}),
       14,
       {kBug, kBug}},
      {"an operator without operands", {8, 0}, 0, {kInvalid}},
      {"an empty expression", {0}, 0, {kInvalid}},
      {"255 values fit", Cat({full, {0}}), 254, {kInvalid}},
      {"a 256th value", Cat({overflow, {0}}), 0, {kInvalid}},
      {"a 256th value, then drops", Cat({overflow, Bytes(255, 1), {0}}), 0, {kInvalid}},
      {"division by zero", Cat({Lit(5), Lit(0), {13, 0}}), 0, {kBug}},
      {"remainder by zero", Cat({Lit(5), Lit(0), {14, 0}}), 0, {kBug}},
      {"division by zero yields 0 and goes on",
       Cat({Lit(5), Lit(0), {13}, Lit(3), {8, 0}}),
       3,
       {kBug}},
  };
  for (const ExprCase& c : cases) Check(c);
}

}  // namespace
}  // namespace tamrik
