#include "engine/text/message.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::W;

constexpr std::uint8_t kMsg0 = 21, kClick = 22;
constexpr Color kBoxColour = Rgb(200, 200, 255);

std::string Repeat(const std::string& unit, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

Bytes Text(const std::string& ascii) {
  return Bytes(ascii.begin(), ascii.end());
}

class Message : public test::EngineTest {
 protected:
  Message() : EngineTest(kStartInTest) {}
  void Start(const std::string& init) { StartBytes(test::Assemble(init)); }
  // Bytes for what the assembler does not write: a code whose argument is the text's end.
  void StartBytes(const Bytes& init) {
    game_.Scenario("INIT", init);
    StartGame();
  }
  BoxRec& msg() { return e().text.msg; }
  bool Typing() { return e().shell.MainProc == &TypeProc; }
  std::int64_t Img(int x, int y) { return e().gfx.IMG.Pixel(x, y); }
  void Click() { e().shell.clk = 1; }

  // Ticks until the message ends; the number of text bytes taken in each tick.
  std::vector<int> BytesPerTick(int limit = 100) {
    std::vector<int> out;
    for (int i = 0; i < limit && Typing(); ++i) {
      const int before = e().text.txp;
      h_->Tick();
      out.push_back(e().text.txp - before);
    }
    return out;
  }
};

TEST_F(Message, SpeedSetsTheTokensTypedPerTick) {
  const struct {
    int spd, sft;
    std::vector<int> expected;
  } cases[] = {
      {16, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {24, 0, {1, 2, 1, 2, 1, 2, 1, 2}},
      {96, 0, {6, 6}},
      {0, 0, {12}},
      {96, 2, {12}},    // Ctrl alone
      {96, 3, {6, 6}},  // Ctrl with Shift is not fast-forward
  };
  for (const auto& c : cases) {
    Start("msg \"abcdefghijkl\"\nclick");
    msg().spd = static_cast<std::uint16_t>(c.spd);
    h_->Tick();  // the interpreter starts the message
    ASSERT_TRUE(Typing());
    e().shell.sft = c.sft;
    EXPECT_EQ(BytesPerTick(), c.expected) << "spd " << c.spd << " sft " << c.sft;
    EXPECT_EQ(msg().pri, 0);
  }
}

TEST_F(Message, ReleasingCtrlAtAWaitReturnsToTheSetSpeed) {
  Start("msg \"ab{w}cdefghijklmnop\"\nclick");
  msg().spd = 32;
  h_->Tick();
  e().shell.sft = 2;
  h_->Tick();  // a, b and the wait code, which Ctrl passes
  EXPECT_EQ(e().text.txp, 4);
  EXPECT_FALSE(e().text.cwait);
  e().shell.sft = 0;
  EXPECT_EQ(BytesPerTick(3), (std::vector<int>{2, 2, 2}));
}

TEST_F(Message, CtrlPassesEachWaitCodeInATickOfItsOwn) {
  Start("msg \"ab{w}cd{w}ef\"\nclick");
  h_->Tick();
  e().shell.sft = 2;
  EXPECT_EQ(BytesPerTick(), (std::vector<int>{3, 3, 2}));
}

TEST_F(Message, ThirtyThirdFullWidthCharacterStartsTheNextRow) {
  Start("msg \"" + Repeat("Ａ", 33) + "\"\nclick");
  msg().spd = 0;
  h_->Tick();
  h_->Tick();
  EXPECT_FALSE(Typing());
  EXPECT_EQ(msg().csy, 2 * 19);
  EXPECT_EQ(msg().csx, 17);
}

TEST_F(Message, SixtySecondHalfWidthCharacterStaysOnTheRow) {
  Start("msg \"" + std::string(62, 'x') + "\"\nclick");
  msg().spd = 0;
  h_->Tick();
  h_->Tick();
  EXPECT_EQ(msg().csy, 19);
  EXPECT_EQ(msg().csx, 62 * 9);
}

TEST_F(Message, AFullPageClearsTheBoxAndGoesOnAtRowZeroNextTick) {
  // Rows 1 to 3 hold 96 characters; the 97th would open row 4.
  Start("msg1 \"" + Repeat("Ａ", 99) + "\"\nclick");
  msg().spd = 0;
  h_->Tick();
  h_->Tick();
  EXPECT_TRUE(Typing());
  EXPECT_EQ(e().text.txp, 97 * 2 + 1);
  EXPECT_EQ(msg().csy, 0);
  EXPECT_EQ(msg().csx, 17);
  // Rows 1 to 3 are wiped; the label row now holds the 97th character.
  EXPECT_EQ(Img(45, 380 + 19 + 8), kBoxColour & 0xFFFFFF);
  EXPECT_EQ(Img(40 + 17 * 31 + 4, 380 + 3 * 19 + 8), kBoxColour & 0xFFFFFF);
  EXPECT_EQ(Img(40 + 17 + 4, 380 + 8), kBoxColour & 0xFFFFFF);  // no label any more
  h_->Tick();
  EXPECT_FALSE(Typing());
  EXPECT_EQ(msg().csx, 3 * 17);
  EXPECT_EQ(msg().csy, 0);
}

TEST_F(Message, NewLineNeverClearsTheBoxAndNewPageAlwaysDoes) {
  Start("msg \"{p}a{n}{n}{n}{n}{n}b\"\nmsg \"{p}c\"\nclick");
  msg().spd = 0;
  h_->Tick();
  h_->Tick();
  EXPECT_EQ(msg().csy, 19 + 5 * 19);                    // past the text area, no overflow test
  EXPECT_NE(Img(40, 380 + 19), kBoxColour & 0xFFFFFF);  // the "a" cell is still there
  // The "b" went below the canvas: the box (100 rows from 374) shows nothing under the "a".
  int drawn = 0;
  for (int y = 380 + 2 * 19; y < 374 + 100; ++y) {
    for (int x = 40; x < 40 + 16; ++x) drawn += Img(x, y) != (kBoxColour & 0xFFFFFF);
  }
  EXPECT_EQ(drawn, 0);
  h_->Tick();
  h_->Tick();
  EXPECT_EQ(msg().csy, 19);
  EXPECT_EQ(msg().csx, 9);
}

TEST_F(Message, ColourAndSizeCodesPersistAndBadArgumentsChangeNothing) {
  const struct {
    Bytes codes;
    int height, fdx, fdy;
    Color colour;
  } cases[] = {
      {{3, 2}, 16, 8, 19, col16[2]}, {{4, 24}, 24, 12, 27, kBlack},
      {{4, 13}, 13, 7, 16, kBlack},  {{3, 16}, 16, 8, 19, kBlack},  // colour beyond the table
      {{4, 0}, 16, 8, 19, kBlack},                                  // size 0
      {{4}, 16, 8, 19, kBlack},  // size code in last place, its argument is the 0 that ends
  };
  // Bytes, not source: the last case's size code takes the 0 that ends the text as its
  // argument, which the assembler does not write.
  for (const auto& c : cases) {
    // The code comes in one message; the next message finds it still in force.
    StartBytes(Cat({{kMsg0, 1}, Text("a"), c.codes, {0, kMsg0, 1}, Text("b"), {0, kClick}}));
    for (int i = 0; i < 5; ++i) h_->Tick();
    EXPECT_EQ(e().shell.MainProc->name, std::string("ClickWaitProc"));
    EXPECT_EQ(e().gfx.BMP.font.height, c.height);
    EXPECT_EQ(e().gfx.BMP.font.color, c.colour);
    EXPECT_EQ(msg().fdx, c.fdx);
    EXPECT_EQ(msg().fdy, c.fdy);
  }
}

TEST_F(Message, AWaitCodeInLastPlaceDoesNotWait) {
  Start("msg \"ab{w}\"\nclick");
  h_->Tick();
  h_->Tick();
  EXPECT_FALSE(e().text.cwait);
  EXPECT_EQ(e().shell.MainProc, nullptr);
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc->name, std::string("ClickWaitProc"));
}

TEST_F(Message, MarkerBlinksTwoFramesAndAClickLeavesItWhite) {
  Surface marker(24, 48, kRed);
  marker.brush_color = kBlue;
  marker.FillRect({0, 24, 24, 48});
  test::WriteBmp(game_.root() / "data" / "CG" / "CHU.BMP", marker);
  Start("msg \"a{w}b{w}c\"\nclick");
  h_->Tick();
  h_->Tick();  // "a", then the wait
  ASSERT_TRUE(e().text.cwait);
  const auto at_marker = [&] { return Img(590, 450); };
  const std::int64_t before = at_marker();
  std::vector<std::int64_t> seen;
  for (int tick = 1; tick <= 20; ++tick) {
    h_->Tick();
    seen.push_back(at_marker());
  }
  EXPECT_EQ(seen[8], before);            // wait tick 9: nothing drawn yet
  EXPECT_EQ(seen[9], kBlue & 0xFFFFFF);  // tick 10: frame 1
  EXPECT_EQ(seen[18], kBlue & 0xFFFFFF);
  EXPECT_EQ(seen[19], kRed & 0xFFFFFF);  // tick 20: frame 0
  EXPECT_EQ(Img(584, 446), kRed & 0xFFFFFF);
  EXPECT_EQ(Img(608, 470), before);  // the rectangle's far edge is outside
  Click();
  h_->Tick();
  EXPECT_FALSE(e().text.cwait);
  EXPECT_EQ(e().text.txp, 3);  // nothing typed in the tick of the click
  EXPECT_EQ(at_marker(), kWhite & 0xFFFFFF);
  h_->Tick();  // "b", then the second wait: the blink phase goes on from 0
  for (int tick = 1; tick <= 9; ++tick) h_->Tick();
  EXPECT_EQ(at_marker(), kWhite & 0xFFFFFF);
  h_->Tick();
  EXPECT_EQ(at_marker(), kBlue & 0xFFFFFF);
}

TEST_F(Message, AClickWhileTypingChangesNothing) {
  Start("msg \"abcdef\"\nclick");
  msg().spd = 16;
  h_->Tick();
  Click();
  EXPECT_EQ(BytesPerTick(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
}

TEST_F(Message, ModesSelectWhereTheTextComesFrom) {
  // Mode 2 types the text at the offset and the scenario goes on after the offset word.
  Start(R"(
        msg @far
        click
        .byte 0, 0, 0, 0, 0, 0
far:    text "far")");
  h_->Tick();
  EXPECT_EQ(e().text.txt, "far");
  EXPECT_EQ(e().script.inx, 4);
  for (int i = 0; i < 3; ++i) h_->Tick();
  EXPECT_EQ(e().shell.MainProc->name, std::string("ClickWaitProc"));
  EXPECT_EQ(e().script.inx, 5);

  // Mode 0 starts nothing: the interpreter goes on in the same tick. Modes 3 and up type
  // the previous text again.
  Start("msg \"xy\"\nmsg mode 0\nmsg mode 7\nclick");
  h_->Tick();
  h_->Tick();  // "xy" done
  h_->Tick();  // mode 0 skipped, mode 7 starts "xy" again
  EXPECT_TRUE(Typing());
  EXPECT_EQ(e().text.txt, "xy");
  EXPECT_EQ(e().text.txp, 1);
  EXPECT_EQ(e().script.inx, 9);
}

TEST_F(Message, AnEmptyTextEndsAtItsFirstTokenSlot) {
  Start("msg1 \"\"\nclick");
  msg().spd = 16;
  h_->Tick();
  EXPECT_TRUE(Typing());
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc, nullptr);
}

// The box as StartMessage should leave it: the box picture with the label, if any.
Surface ExpectedBox(Engine& e, const std::string& label_utf8) {
  Surface s(640, 480, kBlack);
  s.font = e.gfx.BMP.font;
  const BoxRec& m = e.text.msg;
  s.Draw(m.bpx, m.bpy, m.box);
  if (!label_utf8.empty()) {
    e.platform.text->TextOut(s, m.wpx, m.wpy, *e.platform.codec->Utf8ToSjis(label_utf8));
  }
  return s;
}

TEST_F(Message, SpeakerLabelsNameTheirEntries) {
  const struct {
    int speaker;
    const char* label;
  } cases[] = {
      {1, "【 ＢＢ 】"},  {2, "【 ＡＡ 】"}, {3, "【 ＤＤ 】"},
      {18, "【 ＳＳ 】"}, {19, ""},          {21, ""},
  };
  for (const auto& c : cases) {
    Start("msg" + std::to_string(c.speaker) + " \"\"\nclick");
    auto& mcr = e().script.mcr;
    mcr[0] = "\x82\x60\x82\x60";   // ＡＡ
    mcr[1] = "\x82\x61\x82\x61";   // ＢＢ
    mcr[2] = "\x82\x62\x82\x62";   // ＣＣ
    mcr[3] = "\x82\x63\x82\x63";   // ＤＤ
    mcr[18] = "\x82\x72\x82\x72";  // ＳＳ
    h_->Tick();
    const Surface expected = ExpectedBox(e(), c.label);
    int differing = 0;
    for (int y = 374; y < 474; ++y) {
      for (int x = 6; x < 634; ++x) differing += e().gfx.IMG.Pixel(x, y) != expected.Pixel(x, y);
    }
    EXPECT_EQ(differing, 0) << "speaker " << c.speaker;
  }
}

TEST_F(Message, NarrationTypesOverWhatTheBoxShows) {
  Start("msg1 \"a\"\nmsg \"b\"\nclick");
  msg().spd = 0;
  h_->Tick();
  h_->Tick();
  h_->Tick();                                          // narration starts: the box is not redrawn
  EXPECT_NE(Img(42, 380 + 8), kBoxColour & 0xFFFFFF);  // the label is still there
  EXPECT_EQ(msg().csy, 19);
}

}  // namespace
}  // namespace tamrik
