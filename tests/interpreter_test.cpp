#include "engine/script/interpreter.h"

#include <gtest/gtest.h>

#include "engine/script/image.h"
#include "engine/script/stores.h"
#include "engine/shell/tick.h"
#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::W;

// An engine whose INIT scenario holds the given bytes.
class Interpreter : public testing::Test {
 protected:
  void Start(const Bytes& init, const std::vector<std::pair<std::string, Bytes>>& others = {}) {
    game_.Scenario("INIT", init);
    for (const auto& [name, bytes] : others) game_.Scenario(name, bytes);
    h_ = test::StartEngine(game_);
    ASSERT_TRUE(h_->engine.shell.started);
  }
  Engine& e() { return h_->engine; }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) h_->Tick();
  }
  // Ticks until the program ends; returns the tick it ended in (0 when it did not).
  std::uint32_t TicksToEnd(int limit = 400) {
    for (int i = 0; i < limit && !e().shell.ended; ++i) h_->Tick();
    return e().shell.ended ? e().shell.tick : 0;
  }

  test::GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;
};

Bytes Set(std::uint16_t v, std::uint16_t n) {
  return Cat({{0}, W(v), W(n)});
}
Bytes SetFlagOp(std::uint16_t f) {
  return Cat({{18}, W(f)});
}
const Bytes kEnd = {255};

struct StoreCase {
  const char* what;
  Bytes program;  // runs to its end in the first tick
  int var;
  std::int16_t expected;
};

TEST_F(Interpreter, AssignmentsAndArithmeticWrapAsSixteenBitValues) {
  // Offsets for the jumps: each Set is 5 bytes.
  const StoreCase cases[] = {
      {"op 8 past 32767", Cat({Set(5, 32767), {8}, W(5), W(1), kEnd}), 5, -32768},
      {"op 12 with 65535 adds 1", Cat({Set(5, 10), {12}, W(5), W(65535), kEnd}), 5, 11},
      {"op 0 stores the word's two's complement", Cat({Set(5, 65535), kEnd}), 5, -1},
      {"op 13 wraps", Cat({Set(5, 32768), Set(6, 1), {13}, W(5), W(6), kEnd}), 5, 32767},
      {"op 3: 1000 * 70", Cat({{3}, W(5), {21}, W(1000), {21}, W(70), {12, 0}, kEnd}), 5, 4464},
      {"op 11 adds an expression's low 16 bits",
       Cat({Set(5, 3), {11}, W(5), {21}, W(65535), {21}, W(2), {8, 0}, kEnd}), 5, 4},
      {"op 15 subtracts an expression", Cat({Set(5, 3), {15}, W(5), {21}, W(5), {0}, kEnd}), 5, -2},
      {"op 1 copies", Cat({Set(6, 44), {1}, W(5), W(6), kEnd}), 5, 44},
      {"variable indexes reduce modulo 256", Cat({Set(256 + 5, 9), kEnd}), 5, 9},
      {"op 4 with 256 sets the flag", Cat({{4}, W(40), W(256), {2}, W(5), W(40), kEnd}), 5, 1},
      {"op 5 from a variable", Cat({Set(6, -2 & 0xFFFF), {5}, W(40), W(6), {2}, W(5), W(40), kEnd}),
       5, 1},
      {"op 20 sets a clear flag", Cat({{20}, W(40), {2}, W(5), W(40), kEnd}), 5, 1},
      {"op 20 clears a set flag", Cat({SetFlagOp(40), {20}, W(40), {2}, W(5), W(40), kEnd}), 5, 0},
      {"op 6 copies a flag", Cat({SetFlagOp(41), {6}, W(40), W(41), {2}, W(5), W(40), kEnd}), 5, 1},
      {"op 10 and op 14 add and subtract a flag",
       Cat({SetFlagOp(40), {10}, W(5), W(40), {10}, W(5), W(40), {14}, W(5), W(40), kEnd}), 5, 1},
      {"op 31 with n = 1 stores 0", Cat({Set(5, 9), {31}, W(1), W(5), kEnd}), 5, 0},
      {"op 31 with n = 0 stores 0", Cat({Set(5, 9), {31}, W(0), W(5), kEnd}), 5, 0},
      // The headless clock reads 20 ms in tick 1: the generator gives 3 of 6, 41129 of 65535.
      {"op 31 draws from the time of day", Cat({{31}, W(6), W(5), kEnd}), 5, 3},
      {"op 31 stores large draws as negative values", Cat({{31}, W(65535), W(5), kEnd}), 5, -24407},
      {"opcodes without effect are single bytes", {50, 0, 5, 0, 7, 0, 255}, 5, 7},
      {"op 254 consumes its word", Cat({{254, 0, 5}, Set(6, 1), kEnd}), 5, 0},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.program);
    Tick();
    EXPECT_TRUE(e().shell.ended);
    EXPECT_EQ(e().script.work[c.var], c.expected);
  }
}

TEST_F(Interpreter, ConditionalJumpsTakeTheirTargetOrSkipIt) {
  // Each program: a condition at 0 jumping to offset 20 (set work[2]); falling through
  // sets work[1]. Offset 20 is past the fall-through code in every case.
  const auto program = [](const Bytes& jump) {
    Bytes p = Cat({jump, Set(1, 1), kEnd});
    p.resize(20, 255);
    return Cat({p, Set(2, 1), kEnd});
  };
  const struct {
    const char* what;
    Bytes jump;
    bool taken;
  } cases[] = {
      {"op 17 on 65536 jumps", Cat({{17, 21}, W(65535), {21}, W(1), {8, 0}, W(20)}), true},
      {"op 17 on 1 goes on", Cat({{17, 21}, W(1), {0}, W(20)}), false},
      {"op 28 on a set flag jumps", Cat({{28}, W(0), W(20)}), true},
      {"op 27 on a set flag goes on", Cat({{27}, W(0), W(20)}), false},
      {"op 27 on a clear flag jumps", Cat({{27}, W(1), W(20)}), true},
      {"op 16 jumps", Cat({{16}, W(20)}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(program(c.jump));
    SetFlag(e(), 0, 1);
    Tick();
    EXPECT_EQ(e().script.work[1], c.taken ? 0 : 1);
    EXPECT_EQ(e().script.work[2], c.taken ? 1 : 0);
  }
}

TEST_F(Interpreter, FlagsAreBitsOfWords) {
  Start(kEnd);
  SetFlag(e(), 17, 1);
  EXPECT_EQ(e().script.flag[1], 0x0002);
  SetFlag(e(), 4095, 0x10000 - 1);
  EXPECT_EQ(e().script.flag[255], 0x8000);
  EXPECT_EQ(GetFlag(e(), 4095), 1);
  SetFlag(e(), 0, 2);
  EXPECT_EQ(e().script.flag[0], 0x0001);
  SetFlag(e(), 4095, 0);
  EXPECT_EQ(e().script.flag[255], 0);
}

TEST_F(Interpreter, AFlagNumberAbove4095ShowsTheRangeErrorAndEndsTheProgram) {
  const Bytes cases[] = {
      SetFlagOp(4096),                        // write
      Cat({{2}, W(5), W(4096)}),              // read
      Cat({{3}, W(5), {23}, W(65535), {0}}),  // read in an expression
      Cat({{28}, W(5000), W(0)}),             // conditional jump
  };
  for (const Bytes& op : cases) {
    Start(Cat({op, Set(7, 1), kEnd}));
    Tick();
    EXPECT_TRUE(e().shell.ended);
    EXPECT_EQ(e().script.work[7], 0);  // nothing after the faulty instruction ran
    ASSERT_EQ(h_->dialogs.shown.size(), 1u);
    EXPECT_EQ(h_->dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_EQ(h_->dialogs.shown[0].text, "範囲外のフラグ指定");
  }
}

TEST_F(Interpreter, ClickWaitEndsOnALeftPressEvenOneAlreadyRecorded) {
  const Bytes program = Cat({{22}, Set(1, 5), kEnd});
  Start(program);
  FormMouseDown(e(), MouseButton::Left);  // recorded before the tick that runs op 22
  Tick();
  EXPECT_TRUE(e().shell.ended);
  EXPECT_EQ(e().script.work[1], 5);

  Start(program);
  Tick();
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc);
  e().shell.CGHoldEnable = false;  // a right press reaches the wait instead of the picture view
  FormMouseDown(e(), MouseButton::Right);
  Tick(2);
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc) << "a right press does not end the wait";
  FormMouseDown(e(), MouseButton::Left);
  Tick();
  EXPECT_EQ(e().shell.MainProc, nullptr);
  EXPECT_EQ(e().script.work[1], 0) << "the interpreter resumes in the next tick";
  Tick();
  EXPECT_TRUE(e().shell.ended);
  EXPECT_EQ(e().script.work[1], 5);
}

TEST_F(Interpreter, TimedPauseTakesItsTicksAndCtrlShortensItEightfold) {
  const struct {
    std::uint8_t n;
    bool ctrl;
    std::uint32_t pause_ticks;
  } cases[] = {{0, false, 1}, {1, false, 1}, {2, false, 2}, {16, false, 16},
               {16, true, 2}, {17, true, 3}, {1, true, 1},  {255, true, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << int(c.n) << " ctrl " << c.ctrl);
    Start(Cat({{107, c.n}, Set(1, 1), kEnd}));
    if (c.ctrl) FormKeyDown(e(), Modifiers{.ctrl = true});
    Tick();
    EXPECT_EQ(e().shell.MainProc, &PauseProc);
    // The pause ticks follow the tick that started it; the interpreter resumes after them.
    EXPECT_EQ(TicksToEnd(), 1 + c.pause_ticks + 1);
    EXPECT_EQ(e().script.work[1], 1);
  }
}

TEST_F(Interpreter, ScenarioJumpRunsTheNewFileInTheSameTick) {
  Start({24, 'X', 0}, {{"X", Cat({Set(1, 9), {22}})}});
  Tick();
  EXPECT_EQ(e().script.snxname[0], "X");
  EXPECT_EQ(e().script.work[1], 9);
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc);
  EXPECT_EQ(e().shell.tick, 1u);
}

TEST_F(Interpreter, ALoopWithoutAWaitStateSpendsTheTicksWorkAndLeavesTheTick) {
  Start(Cat({{16}, W(0)}));  // a jump to itself: 3 bytes a round
  long steps = 0;
  e().script.on_step = [&steps](std::uint16_t, std::uint8_t) { ++steps; };
  Tick();
  const long per_tick = (kTickWork + 2) / 3;
  EXPECT_EQ(steps, per_tick);
  EXPECT_FALSE(e().shell.ended);
  EXPECT_EQ(e().shell.MainProc, nullptr);
  EXPECT_EQ(e().script.inx, 0);
  Tick();
  EXPECT_EQ(steps, 2 * per_tick);
}

// The work counts what an instruction does, not how many there are: long expressions,
// fault texts and file reads end the tick after fewer instructions, and a finished
// instruction is never cut short.
TEST_F(Interpreter, TheTicksWorkWeighsBytesFaultTextsAndHeavyInstructions) {
  Bytes additions = Cat({{3}, W(1), {21}, W(1)});
  for (int i = 0; i < 10000; ++i) additions.insert(additions.end(), {21, 1, 0, 8});
  additions.push_back(0);
  const Bytes again = Cat({{16}, W(0)});
  const struct {
    const char* what;
    Bytes program;  // a round from offset 0 back to it
    std::int64_t work;  // of one round
  } cases[] = {
      {"10,000 additions", Cat({additions, again}), static_cast<std::int64_t>(additions.size()) + 3},
      {"division by zero", Cat({{3}, W(1), {21}, W(1), {21}, W(0), {13, 0}, again}),
       11 + kFaultTextWork + 3},
      {"an empty stack", Cat({{3}, W(1), {0}, again}), 4 + kFaultTextWork + 3},
      {"the status column", Cat({{51}, again}), 1 + kHeavyWork + 3},
      {"a scenario jump to itself", {24, 'I', 'N', 'I', 'T', 0}, 6 + kHeavyWork},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.program);
    long rounds = 0;
    e().script.on_step = [&rounds](std::uint16_t at, std::uint8_t) { rounds += at == 0; };
    Tick();
    EXPECT_EQ(rounds, (kTickWork + c.work - 1) / c.work);
    EXPECT_FALSE(e().shell.ended);
  }
}

// Every instruction that reads a file or redraws a surface weighs as heavy, also when it
// alternates with itself on other data (two pieces of music, two scenarios): a loop of them
// ends its tick after as many rounds as the work allows, never thousands of file reads.
TEST_F(Interpreter, EveryHeavyInstructionEndsTheTickWithinItsWork) {
  test::WriteFile(game_.data() + "SOUND/QV01.MID", test::MidiNote(100));
  const Bytes again = Cat({{16}, W(0)});
  const Bytes ret = {26};
  const struct {
    const char* what;
    std::uint8_t op;
    Bytes program;  // INIT: a round from offset 0 back to it
    int heavy_per_round;
    std::int64_t bytes_per_round;
  } cases[] = {
      {"scene", 24, {24, 'I', 'N', 'I', 'T', 0}, 1, 6},
      {"call and return", 25, Cat({{25, 'S', 'U', 'B', 0}, again}), 2, 5 + 3 + 1},
      {"two pieces of music", 32, Cat({{32, 'Q', 'V', '0', '0', 0, 32, 'Q', 'V', '0', '1', 0}, again}),
       2, 12 + 3},
      {"a missing animation strip", 46, Cat({{46, 1}, again}), 1, 2 + 3},
      {"a pick on a missing map", 48, Cat({{48}, W(5), {'N', 'O', 'M', 'A', 'P', 0, 0, 0}, again}), 1,
       11 + 3},
      {"restart without a slot file", 108, Cat({{108}, again}), 1, 1 + 3},
      {"restorecursor", 49, Cat({{49}, again}), 1, 1 + 3},
      {"status", 51, Cat({{51}, again}), 1, 1 + 3},
      {"status2", 102, Cat({{102}, again}), 1, 1 + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.program, {{"SUB", ret}});
    long heavy = 0;
    e().script.on_step = [&heavy](std::uint16_t, std::uint8_t op) {
      heavy += op == 24 || op == 25 || op == 26 || op == 32 || op == 46 || op == 48 ||
               op == 49 || op == 51 || op == 102 || op == 108;
    };
    Tick();
    const std::int64_t round = c.heavy_per_round * kHeavyWork + c.bytes_per_round;
    const std::int64_t rounds = (kTickWork + round - 1) / round;
    EXPECT_LE(heavy, rounds * c.heavy_per_round);
    EXPECT_GE(heavy, (rounds - 1) * c.heavy_per_round);
    EXPECT_FALSE(e().shell.ended);
  }
}

// A well-formed scenario never meets the limit: 20,000 rounds of a counting loop with an
// expression finish in their first tick.
TEST_F(Interpreter, ALongFiniteLoopFinishesInOneTick) {
  Start(Cat({Set(1, 0),                                            // 0
             {8}, W(1), W(1),                                      // 5: work[1] += 1
             {11}, W(2), {22}, W(1), {21}, W(3), {12, 0},          // 10: work[2] += work[1] * 3
             {17, 22}, W(1), {21}, W(20000), {6, 0}, W(5),         // 21: work[1] < 20000: to 5
             {22}}));                                              // 32: click wait
  Tick();
  EXPECT_EQ(e().script.work[1], 20000);
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc);
}

TEST_F(Interpreter, AnInstructionRunningPastTheImageEndIsAFault) {
  Start(Cat({{16}, W(0xFFFE)}));
  e().script.snx[0xFFFE] = 0;  // op 0 reads a word at 0xFFFF and 0x0000, then one more
  e().script.snx[0xFFFF] = 1;
  Tick();
  EXPECT_TRUE(e().shell.ended);
  ASSERT_EQ(h_->dialogs.shown.size(), 1u);
  EXPECT_EQ(h_->dialogs.shown[0].kind, DialogKind::Error);
}

TEST_F(Interpreter, AnInstructionEndingAtTheImageEndWrapsToOffsetZero) {
  Start(Cat({{16}, W(0xFFFF)}));
  e().script.snx[0xFFFF] = 50;  // no operands: the next step reads offset 0 again
  long steps = 0;
  e().script.on_step = [&steps](std::uint16_t, std::uint8_t) { ++steps; };
  Tick();
  EXPECT_FALSE(e().shell.ended);
  EXPECT_EQ(steps, kTickWork / 2);  // 3 bytes and 1 byte a round
}

}  // namespace
}  // namespace tamrik
