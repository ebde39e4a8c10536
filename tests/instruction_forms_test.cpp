// The operand forms of every opcode, written out by hand from the instruction set's
// definition rather than read from the engine's opcode table: the table must agree with
// them, and each handler must read exactly these bytes. The assembler and disassembler
// share the engine's table, so a wrong row there would pass their round trip unnoticed.
#include <gtest/gtest.h>

#include <map>

#include "engine/graphics/cursor.h"
#include "engine/script/interpreter.h"
#include "engine/script/opcodes.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::W;
using O = Operand;

// The opcodes that have operands or an effect; every other one is a lone byte.
const std::map<int, std::vector<Operand>>& Forms() {
  static const std::map<int, std::vector<Operand>> forms = [] {
    std::map<int, std::vector<Operand>> f = {
        {0, {O::Var, O::Word}},   {1, {O::Var, O::Var}},     {2, {O::Var, O::Flag}},
        {3, {O::Var, O::Expr}},   {4, {O::Flag, O::Word}},   {5, {O::Flag, O::Var}},
        {6, {O::Flag, O::Flag}},  {7, {O::Flag, O::Expr}},   {8, {O::Var, O::Word}},
        {9, {O::Var, O::Var}},    {10, {O::Var, O::Flag}},   {11, {O::Var, O::Expr}},
        {12, {O::Var, O::Word}},  {13, {O::Var, O::Var}},    {14, {O::Var, O::Flag}},
        {15, {O::Var, O::Expr}},  {16, {O::Target}},         {17, {O::Expr, O::Target}},
        {18, {O::Flag}},          {19, {O::Flag}},           {20, {O::Flag}},
        {21, {O::Message}},       {22, {}},                  {23, {O::Var, O::ChoiceLines}},
        {24, {O::Text}},          {25, {O::Text}},           {26, {}},
        {27, {O::Flag, O::Target}}, {28, {O::Flag, O::Target}}, {29, {O::Message}},
        {30, {O::Message}},       {31, {O::Word, O::Var}},   {32, {O::Text}},
        {33, {}},                 {34, {}},                  {37, {O::Var, O::Var}},
        {38, {O::Var, O::Var}},   {40, {O::Text}},           {44, {}},
        {45, {}},                 {46, {O::Byte}},           {48, {O::Var, O::Text, O::Byte, O::Byte}},
        {49, {}},                 {51, {}},                  {52, std::vector<Operand>(11, O::Var)},
        {100, {}},                {101, {}},                 {102, {}},
        {103, {}},                {104, {}},                 {105, {}},
        {106, {}},                {107, {O::Byte}},          {108, {}},
        {254, {O::Word}},         {255, {}},
    };
    for (int op = 53; op <= 71; ++op) f[op] = {O::Message};
    return f;
  }();
  return forms;
}

TEST(InstructionForms, TheOpcodeTableListsTheseOperandsAndNoOthers) {
  const auto& table = Opcodes();
  for (int op = 0; op < 256; ++op) {
    SCOPED_TRACE(testing::Message() << "opcode " << op);
    const auto row = Forms().find(op);
    const std::vector<Operand> expected = row == Forms().end() ? std::vector<Operand>{} : row->second;
    const std::vector<Operand> actual(table[op].operands.begin(),
                                      table[op].operands.begin() + table[op].operand_count);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(table[op].handler != nullptr, row != Forms().end());
    EXPECT_EQ(table[op].name.empty(), row == Forms().end());
  }
}

// Sample operand bytes, none of them 0, so that a handler reading a text or an expression
// where a word stands runs on past it; the expression is a literal 1 (a conditional jump is
// not taken), a target points at the sentinel.
Bytes Encode(const std::vector<Operand>& forms, std::uint16_t sentinel, const std::string& text) {
  Bytes out;
  for (Operand o : forms) {
    switch (o) {
      case O::Byte: out = Cat({out, {1}}); break;
      case O::Word: out = Cat({out, W(0x0102)}); break;
      case O::Var: out = Cat({out, W(0x0105)}); break;
      case O::Flag: out = Cat({out, W(0x0109)}); break;
      case O::Expr: out = Cat({out, {21}, W(0x0101), {0}}); break;
      case O::Target: out = Cat({out, W(sentinel)}); break;
      case O::Text: out = Cat({out, Bytes(text.begin(), text.end()), {0}}); break;
      case O::Message: out = Cat({out, {1, 'a', 'b', 0}}); break;
      case O::ChoiceLines: out = Cat({out, {'a', 0, 'b', 0, 0}}); break;
    }
  }
  return out;
}

std::size_t EncodedSize(const std::vector<Operand>& forms, const std::string& text) {
  return Encode(forms, 0, text).size();
}

class InstructionBytes : public test::EngineTest {
 protected:
  void PrepareGame() override {
    game_.ScenarioSource("INIT", "end");
    game_.ScenarioSource("SUB", "end");
    game_.Picture("BA01", 256, 192, kWhite);  // animation 1's strip
    game_.Picture("MAP", 640, 480, kBlack);
    game_.Cursors({0, 1});  // the start-up cursor and the pick's
  }
  // Places the bytes at kAt on a run of non-zero filler and runs one step from there.
  void StepAt(const Bytes& bytes) {
    Engine& e = h_->engine;
    std::fill(e.script.snx.begin() + kAt, e.script.snx.begin() + kAt + 512, 0x41);
    std::copy(bytes.begin(), bytes.end(), e.script.snx.begin() + kAt);
    e.script.inx = kAt;
    e.shell.MainProc = nullptr;
    try {
      Step(e);
    } catch (const ShutdownSignal&) {
    }
  }
  static constexpr std::uint16_t kAt = 0x1000;
};

TEST_F(InstructionBytes, EachInstructionReadsExactlyItsOperands) {
  // Names the text operands need: a scenario that exists, a picture, a sound, a map.
  const std::map<int, std::string> texts = {{24, "SUB"}, {25, "SUB"}, {32, "QV00"}, {40, "CHU"},
                                            {48, "MAP"}};
  for (int op = 0; op < 256; ++op) {
    SCOPED_TRACE(testing::Message() << "opcode " << op);
    const auto row = Forms().find(op);
    const std::vector<Operand> forms = row == Forms().end() ? std::vector<Operand>{} : row->second;
    const std::string text = texts.count(op) ? texts.at(op) : "T";
    const auto sentinel = static_cast<std::uint16_t>(kAt + 1 + EncodedSize(forms, text));
    Engine& e = h_->engine;
    if (op == 26) {  // a return from a call made at the sentinel
      e.script.lvl = 1;
      e.script.retinx[0] = sentinel;
      e.script.snxname[0] = "INIT";
    }
    const std::uint8_t lvl = e.script.lvl;
    h_->dialogs.shown.clear();
    StepAt(Cat({{static_cast<std::uint8_t>(op)}, Encode(forms, sentinel, text), {0xEE}}));
    if (op == 24) {  // the named scenario starts
      EXPECT_EQ(e.script.snxname[lvl], text);
      EXPECT_EQ(e.script.inx, 0);
    } else if (op == 25) {  // the call returns to the sentinel
      EXPECT_EQ(e.script.lvl, lvl + 1);
      EXPECT_EQ(e.script.retinx[lvl], sentinel);
      EXPECT_EQ(e.script.inx, 0);
      e.script.lvl = lvl;
    } else {
      EXPECT_EQ(e.script.inx, sentinel);
    }
    EXPECT_TRUE(h_->dialogs.shown.empty());
    if (e.shell.ended) StartGame();
  }
}

TEST_F(InstructionBytes, MessageModesReadATextAWordOrNothing) {
  const struct {
    Bytes operands;
    std::size_t size;
  } cases[] = {
      {{0}, 1},                  // no message
      {{1, 'a', 3, 0, 'b', 0}, 6},  // a text (a colour argument of 0 does not end it)
      {Cat({{2}, W(kAt + 20)}), 3},  // the offset of a text elsewhere
      {{3}, 1},                  // the previous text again
      {{255}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.operands[0]));
    StepAt(Cat({{21}, c.operands}));
    EXPECT_EQ(h_->engine.script.inx, kAt + 1 + c.size);
  }
}

}  // namespace
}  // namespace tamrik
