#include "engine/script/interpreter.h"

#include <gtest/gtest.h>

#include "engine/script/image.h"
#include "engine/script/stores.h"
#include "engine/shell/tick.h"
#include "support/engine_test.h"
#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik {
namespace {

using test::Bytes;

using Scenarios = std::vector<std::pair<std::string, std::string>>;

// An engine whose INIT scenario is assembled from the given source, with more scenarios
// beside it.
class Interpreter : public test::EngineTest {
 protected:
  Interpreter() : EngineTest(kStartInTest) {}
  void Start(const std::string& init, const Scenarios& others = {}) {
    StartBytes(test::Assemble(init), others);
  }
  void StartBytes(const Bytes& init, const Scenarios& others = {}) {
    game_.Scenario("INIT", init);
    for (const auto& [name, source] : others) game_.ScenarioSource(name, source);
    StartGame();
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) h_->Tick();
  }
  // Ticks until the program ends; returns the tick it ended in (0 when it did not).
  std::uint32_t TicksToEnd(int limit = 400) {
    for (int i = 0; i < limit && !e().shell.ended; ++i) h_->Tick();
    return e().shell.ended ? e().shell.tick : 0;
  }
};

struct StoreCase {
  const char* what;
  std::string program;  // runs to its end in the first tick
  int var;
  std::int16_t expected;
};

TEST_F(Interpreter, AssignmentsAndArithmeticWrapAsSixteenBitValues) {
  const StoreCase cases[] = {
      {"op 8 past 32767", "set 5, 32767\nadd 5, 1\nend", 5, -32768},
      {"op 12 with 65535 adds 1", "set 5, 10\nsub 5, 65535\nend", 5, 11},
      {"op 0 stores the word's two's complement", "set 5, 65535\nend", 5, -1},
      {"op 13 wraps", "set 5, 32768\nset 6, 1\nsubvar 5, 6\nend", 5, 32767},
      {"op 3: 1000 * 70", "calc 5, 1000 * 70\nend", 5, 4464},
      {"op 11 adds an expression's low 16 bits", "set 5, 3\naddcalc 5, 65535 + 2\nend", 5, 4},
      {"op 15 subtracts an expression", "set 5, 3\nsubcalc 5, 5\nend", 5, -2},
      {"op 1 copies", "set 6, 44\ncopy 5, 6\nend", 5, 44},
      {"variable indexes reduce modulo 256", "set 261, 9\nend", 5, 9},
      {"op 4 with 256 sets the flag", "flag 40, 256\ngetflag 5, 40\nend", 5, 1},
      {"op 5 from a variable", "set 6, -2\nflagvar 40, 6\ngetflag 5, 40\nend", 5, 1},
      {"op 20 sets a clear flag", "invertflag 40\ngetflag 5, 40\nend", 5, 1},
      {"op 20 clears a set flag", "setflag 40\ninvertflag 40\ngetflag 5, 40\nend", 5, 0},
      {"op 6 copies a flag", "setflag 41\ncopyflag 40, 41\ngetflag 5, 40\nend", 5, 1},
      {"op 10 and op 14 add and subtract a flag",
       "setflag 40\naddflag 5, 40\naddflag 5, 40\nsubflag 5, 40\nend", 5, 1},
      {"op 31 with n = 1 stores 0", "set 5, 9\nrandom 1, 5\nend", 5, 0},
      {"op 31 with n = 0 stores 0", "set 5, 9\nrandom 0, 5\nend", 5, 0},
      // The headless clock reads 20 ms in tick 1: the generator gives 3 of 6, 41129 of 65535.
      {"op 31 draws from the time of day", "random 6, 5\nend", 5, 3},
      {"op 31 stores large draws as negative values", "random 65535, 5\nend", 5, -24407},
      {"opcodes without effect are single bytes", ".op 50\nset 5, 7\nend", 5, 7},
      {"op 254 consumes its word",
       "skipword 0x0500  ; would read as op 0 on work[5]\nset 6, 1\nend", 5, 0},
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
  const auto program = [](const std::string& jump) {
    Bytes p = test::Assemble(jump + "\nset 1, 1\nend");
    p.resize(20, 255);
    return test::Cat({p, test::Assemble("set 2, 1\nend")});
  };
  const struct {
    const char* what;
    const char* jump;
    bool taken;
  } cases[] = {
      {"op 17 on 65536 jumps", "jumpifnot 65535 + 1, 20", true},
      {"op 17 on 1 goes on", "jumpifnot 1, 20", false},
      {"op 28 on a set flag jumps", "jumpifset 0, 20", true},
      {"op 27 on a set flag goes on", "jumpifclear 0, 20", false},
      {"op 27 on a clear flag jumps", "jumpifclear 1, 20", true},
      {"op 16 jumps", "jump 20", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartBytes(program(c.jump));
    SetFlag(e(), 0, 1);
    Tick();
    EXPECT_EQ(e().script.work[1], c.taken ? 0 : 1);
    EXPECT_EQ(e().script.work[2], c.taken ? 1 : 0);
  }
}

TEST_F(Interpreter, FlagsAreBitsOfWords) {
  Start("end");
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
  const std::string cases[] = {
      "setflag 4096",         // write
      "getflag 5, 4096",      // read
      "calc 5, flag[65535]",  // read in an expression
      "jumpifset 5000, 0",    // conditional jump
  };
  for (const std::string& op : cases) {
    Start(op + "\nset 7, 1\nend");
    Tick();
    EXPECT_TRUE(e().shell.ended);
    EXPECT_EQ(e().script.work[7], 0);  // nothing after the faulty instruction ran
    ASSERT_EQ(h_->dialogs.shown.size(), 1u);
    EXPECT_EQ(h_->dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_EQ(h_->dialogs.shown[0].text, "範囲外のフラグ指定");
  }
}

TEST_F(Interpreter, ClickWaitEndsOnALeftPressEvenOneAlreadyRecorded) {
  const std::string program = "click\nset 1, 5\nend";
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
    Start("pause " + std::to_string(c.n) + "\nset 1, 1\nend");
    if (c.ctrl) FormKeyDown(e(), Modifiers{.ctrl = true});
    Tick();
    EXPECT_EQ(e().shell.MainProc, &PauseProc);
    // The pause ticks follow the tick that started it; the interpreter resumes after them.
    EXPECT_EQ(TicksToEnd(), 1 + c.pause_ticks + 1);
    EXPECT_EQ(e().script.work[1], 1);
  }
}

TEST_F(Interpreter, ScenarioJumpRunsTheNewFileInTheSameTick) {
  Start("scene \"X\"", {{"X", "set 1, 9\nclick"}});
  Tick();
  EXPECT_EQ(e().script.snxname[0], "X");
  EXPECT_EQ(e().script.work[1], 9);
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc);
  EXPECT_EQ(e().shell.tick, 1u);
}

TEST_F(Interpreter, ALoopWithoutAWaitStateSpendsTheTicksWorkAndLeavesTheTick) {
  Start("jump 0");  // a jump to itself: 3 bytes a round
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
  std::string additions = "calc 1, 1";
  for (int i = 0; i < 10000; ++i) additions += " + 1";
  const auto additions_size = static_cast<std::int64_t>(test::Assemble(additions).size());
  const std::string again = "\njump 0";
  const struct {
    const char* what;
    std::string program;  // a round from offset 0 back to it
    std::int64_t work;    // of one round
  } cases[] = {
      {"10,000 additions", additions + again, additions_size + 3},
      {"division by zero", "calc 1, 1 / 0" + again, 11 + kFaultTextWork + 3},
      {"an empty stack", "calc 1, postfix()" + again, 4 + kFaultTextWork + 3},
      {"the status column", "status" + again, 1 + kHeavyWork + 3},
      {"a scenario jump to itself", "scene \"INIT\"", 6 + kHeavyWork},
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
  const std::string again = "\njump 0";
  const struct {
    const char* what;
    std::uint8_t op;
    std::string program;  // INIT: a round from offset 0 back to it
    int heavy_per_round;
    std::int64_t bytes_per_round;
  } cases[] = {
      {"scene", 24, "scene \"INIT\"", 1, 6},
      {"call and return", 25, "call \"SUB\"" + again, 2, 5 + 3 + 1},
      {"two pieces of music", 32, "music \"QV00\"\nmusic \"QV01\"" + again, 2, 12 + 3},
      {"a missing animation strip", 46, "anime 1" + again, 1, 2 + 3},
      {"a pick on a missing map", 48, "pick 5, \"NOMAP\", 0, 0" + again, 1, 11 + 3},
      {"restart without a slot file", 108, "restart" + again, 1, 1 + 3},
      {"restorecursor", 49, "restorecursor" + again, 1, 1 + 3},
      {"status", 51, "status" + again, 1, 1 + 3},
      {"status2", 102, "status2" + again, 1, 1 + 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.program, {{"SUB", "return"}});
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
  Start(R"(
        set 1, 0
loop:   add 1, 1
        addcalc 2, work[1] * 3
        jumpifnot work[1] >= 20000, loop
        click)");
  Tick();
  EXPECT_EQ(e().script.work[1], 20000);
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc);
}

TEST_F(Interpreter, AnInstructionRunningPastTheImageEndIsAFault) {
  Start("jump 0xFFFE");
  e().script.snx[0xFFFE] = 0;  // op 0 reads a word at 0xFFFF and 0x0000, then one more
  e().script.snx[0xFFFF] = 1;
  Tick();
  EXPECT_TRUE(e().shell.ended);
  ASSERT_EQ(h_->dialogs.shown.size(), 1u);
  EXPECT_EQ(h_->dialogs.shown[0].kind, DialogKind::Error);
}

TEST_F(Interpreter, AnInstructionEndingAtTheImageEndWrapsToOffsetZero) {
  Start("jump 0xFFFF");
  e().script.snx[0xFFFF] = 50;  // no operands: the next step reads offset 0 again
  long steps = 0;
  e().script.on_step = [&steps](std::uint16_t, std::uint8_t) { ++steps; };
  Tick();
  EXPECT_FALSE(e().shell.ended);
  EXPECT_EQ(steps, kTickWork / 2);  // 3 bytes and 1 byte a round
}

}  // namespace
}  // namespace tamrik
