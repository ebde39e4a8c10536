/*
 * Checks how scenario bytes are loaded into the 64 KB script image and read back from it. Some
 * tests put bytes straight into the image and call the fetch functions; others write scenario
 * files to the game folder, load one by name and run it. They then look at the state left behind,
 * such as the reading position inx, the call level lvl and the work variables. The fault cases
 * expect an error dialog and a ShutdownSignal instead.
 */
#include <gtest/gtest.h>

#include "engine/script/image.h"
#include "engine/script/interpreter.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::W;

class ScriptImage : public test::EngineTest {
 protected:
  void PrepareGame() override { game_.ScenarioSource("INIT", "end"); }
  // Overwrites only the bytes given and leaves the rest of the image as it was, so a text needs
  // its own terminating 0. The bytes must fit between at and the end of the image.
  void Place(const Bytes& bytes, std::uint16_t at = 0) {
    std::copy(bytes.begin(), bytes.end(), e().script.snx.begin() + at);
    SetInx(e(), at);
  }
};

TEST_F(ScriptImage, FetchWordIsLittleEndian) {
  Place({0x34, 0x12, 0xFF});
  EXPECT_EQ(FetchWord(e()), 0x1234);
  EXPECT_EQ(FetchByte(e()), 0xFF);
  EXPECT_EQ(e().script.inx, 3);
}

TEST_F(ScriptImage, TextOperandsDecodeMacrosPairsAndCodes) {
  e().script.mcr[0] = "NAME";
  const struct {
    Bytes bytes;
    std::string text;
    std::uint16_t end;
  } cases[] = {
      {{'A', 16, 'B', 0}, "ANAMEB", 4},
      {{3, 0, 'x', 0}, std::string("\x03\x00x", 3), 4},        // colour argument 0
      {{4, 20, 0}, std::string("\x04\x14", 2), 3},              // size argument in macro range
      {{0x83, 0x5C, 0x81, 0x7C, 0}, "\x83\x5C\x81\x7C", 5},     // 0x5C and 0x7C second bytes
      {{0x88, 0x00, 'z', 0}, std::string("\x88\x00z", 3), 4},   // lead byte takes a 0
      {{0}, "", 1},
  };
  for (const auto& c : cases) {
    Place(c.bytes);
    EXPECT_EQ(FetchText(e()), c.text);
    // The position ends just behind the terminating 0, counted in source bytes: 'A', 16, 'B', 0
    // gives six characters but moves inx by 4.
    EXPECT_EQ(e().script.inx, c.end);
  }
}

TEST_F(ScriptImage, TextLongerThan255BytesIsCutButConsumedToItsEnd) {
  Bytes bytes(300, 'a');
  bytes.push_back(0);
  Place(bytes);
  EXPECT_EQ(FetchText(e()).size(), 255u);
  EXPECT_EQ(e().script.inx, 301);
  // Code 17 stands for mcr[1], so 20 of them expand to 320 characters: the limit of 255 applies to
  // the expanded text, not to the bytes read.
  e().script.mcr[1] = std::string(16, 'm');
  Bytes macros(20, 17);
  macros.push_back(0);
  Place(macros);
  EXPECT_EQ(FetchText(e()).size(), 255u);
}

TEST_F(ScriptImage, CallsAndReturnsReloadTheCallersFiles) {
  // INIT calls A, A calls B; B returns, A returns: each return re-reads the caller's file.
  game_.ScenarioSource("A", "call \"B\"\nset 1, 7\nreturn");
  game_.ScenarioSource("B", "set 2, 9\nreturn");
  game_.ScenarioSource("MAIN", "call \"A\"\nset 3, 5\nclick");
  LoadScenario(e(), "MAIN");
  RunInterpreter(e());
  EXPECT_EQ(e().script.lvl, 0);
  EXPECT_EQ(e().script.work[2], 9);
  EXPECT_EQ(e().script.work[1], 7);
  EXPECT_EQ(e().script.work[3], 5);
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc);
  EXPECT_EQ(e().script.snxname[0], "MAIN");
}

TEST_F(ScriptImage, AJumpReplacesTheNameOfItsLevel) {
  game_.ScenarioSource("A", "scene \"C\"");
  game_.ScenarioSource("C", "call \"D\"\nset 0, 1\nclick");
  game_.ScenarioSource("D", "return");
  game_.ScenarioSource("MAIN", "call \"A\"");
  LoadScenario(e(), "MAIN");
  RunInterpreter(e());
  // scene keeps the level but replaces its name. When D returns, C is the file read again, so its
  // set 0, 1 runs; with the old name A would be loaded instead.
  EXPECT_EQ(e().script.snxname[1], "C");
  EXPECT_EQ(e().script.lvl, 1);
  EXPECT_EQ(e().script.work[0], 1);
}

TEST_F(ScriptImage, AShorterFileLeavesTheOldBytesBehindIt) {
  game_.Scenario("LONG", Bytes(5000, 0x77));
  game_.Scenario("SHORT", Bytes(100, 0x11));
  LoadScenario(e(), "LONG");
  LoadScenario(e(), "SHORT");
  EXPECT_EQ(e().script.snx[99], 0x11);
  EXPECT_EQ(e().script.snx[100], 0x77);
  EXPECT_EQ(e().script.snx[4999], 0x77);
  EXPECT_EQ(e().script.inx, 0);
}

struct FaultCase {
  const char* what;
  std::function<void(test::GameFolder&, Engine&)> act;
  const char* text_part;
};

TEST_F(ScriptImage, UnusableScenariosShowTheErrorBoxAndEndTheProgram) {
  const FaultCase cases[] = {
      {"missing file", [](auto&, Engine& e) { LoadScenario(e, "NOPE"); }, "NOPE.SNX"},
      {"file over 64 KB",
       [](auto& g, Engine& e) {
         g.Scenario("BIG", Bytes(65537, 0));
         LoadScenario(e, "BIG");
       },
       "大きすぎます"},
      {"return at level 0", [](auto&, Engine& e) { ReturnScenario(e); }, "戻り先"},
      {"call at level 7",
       [](auto&, Engine& e) {
         // INIT exists, so it is the depth that fails here and not a missing file.
         e.script.lvl = 7;
         CallScenario(e, "INIT");
       },
       "深すぎ"},
      {"operand past offset 65535",
       [](auto&, Engine& e) {
         e.script.snx[65535] = 0;  // op 0 at the last offset: its operands lie outside
         SetInx(e, 65535);
         Step(e);
       },
       "越えて"},
      {"text past offset 65535",
       [](auto&, Engine& e) {
         // Opcode 24 takes a text, and 'A' fills the last offset, so no terminating 0 can follow
         // inside the image.
         e.script.snx[65534] = 24;
         e.script.snx[65535] = 'A';
         SetInx(e, 65534);
         Step(e);
       },
       "越えて"},
  };
  // Each case gets its own folder and engine, because a fault ends the engine and its dialog stays
  // in the list, where exactly one is expected.
  for (const auto& c : cases) {
    test::GameFolder game;
    game.ScenarioSource("INIT", "end");
    auto h = test::StartEngine(game);
    EXPECT_THROW(c.act(game, h->engine), ShutdownSignal) << c.what;
    EXPECT_TRUE(h->engine.shell.ended) << c.what;
    ASSERT_EQ(h->dialogs.shown.size(), 1u) << c.what;
    EXPECT_EQ(h->dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_NE(h->dialogs.shown[0].text.find(c.text_part), std::string::npos) << c.what;
  }
}

TEST_F(ScriptImage, AnOpcodeInTheLastByteRunsAndExecutionWrapsToOffsetZero) {
  e().script.snx[65535] = 22;  // click wait: no operands
  // Step runs one instruction, so this opcode at offset 0 is where execution would go on but is
  // not run.
  e().script.snx[0] = 0;
  SetInx(e(), 65535);
  Step(e());
  EXPECT_EQ(e().script.inx, 0);
  EXPECT_FALSE(e().shell.ended);
}

}  // namespace
}  // namespace tamrik
