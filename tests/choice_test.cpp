/*
 * Runs small scenarios against the choice menu and checks which row the mouse selects, what a
 * click stores and what is drawn. The game does not start by itself: a test first writes its INIT
 * scenario and then starts it. Mouse position and click are set by hand and take effect in the
 * next tick. Row r begins at canvas y = 380 + 19 * r, and a click on it stores r + 1 in work[9].
 */
#include "engine/text/choice.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

constexpr int kScreenTop = 144;  // Disp's top at 100 % on the 1024 x 768 screen
// The 640 x 480 canvas is centred: (1024 - 640) / 2 = 192 across and (768 - 480) / 2 = 144 down.
constexpr int kScreenLeft = 192;

class Choice : public test::EngineTest {
 protected:
  Choice() : EngineTest(kStartInTest) {}
  void Start(const std::string& init) {
    game_.ScenarioSource("INIT", init);
    StartGame();
  }
  TextState& t() { return e().text; }
  void MouseAt(int x, int y) { h_->cursor.position = {kScreenLeft + x, kScreenTop + y}; }
  void ClickAt(int x, int y) {
    MouseAt(x, y);
    e().shell.clk = 1;
    h_->Tick();
  }
  bool Waiting() { return e().shell.MainProc == &ChoiceProc; }
};

// A menu storing into work[9], then a click wait.
std::string Menu(std::initializer_list<std::string> lines) {
  std::string out = "choice 9";
  for (const auto& l : lines) out += ", \"" + l + "\"";
  return out + "\nclick\n";
}

TEST_F(Choice, RowsFollowTheMouseYOnly) {
  Start(Menu({"one", "two", "three"}));
  h_->Tick();
  ASSERT_TRUE(Waiting());
  EXPECT_EQ(t().selcnt, 3);
  // 343 is 37 pixels above 380, less than two rows of 19, and gives -1; 342 is 38 above and gives
  // -2. 379 gives -1 rather than 0, which keeps it off the first row. Below the list the row is
  // not clamped: 479 gives 99 / 19 = 5 with only three rows.
  const struct {
    int y, row;
  } cases[] = {{379, -1}, {380, 0},  {398, 0},  {399, 1}, {417, 1},
               {418, 2},  {343, -1}, {342, -2}, {0, -20}, {479, 5}};
  for (const auto& c : cases) {
    MouseAt(600, c.y);
    h_->Tick();
    EXPECT_EQ(t().selrow, c.row) << c.y;
  }
}

TEST_F(Choice, AClickOnTheFirstTickTakesTheRowUnderTheMouse) {
  Start(Menu({"one", "two", "three"}));
  h_->Tick();
  ClickAt(0, 400);
  EXPECT_EQ(e().shell.MainProc, nullptr);
  EXPECT_EQ(e().script.work[9], 2);
  h_->Tick();  // the scenario goes on after the list
  EXPECT_EQ(e().shell.MainProc->name, std::string("ClickWaitProc"));
}

TEST_F(Choice, ClicksOffTheRowsAreIgnored) {
  Start(Menu({"one", "two"}));
  h_->Tick();
  // Two rows end at y = 417, so 418 is already row 2, one past the last.
  for (int y : {379, 418, 470, 10}) {
    ClickAt(300, y);
    EXPECT_TRUE(Waiting()) << y;
  }
  EXPECT_EQ(e().script.work[9], 0);
  ClickAt(300, 417);
  EXPECT_EQ(e().script.work[9], 2);
}

TEST_F(Choice, AnEmptyLineIsShownAndCanBeChosen) {
  Start(Menu({"", "x"}));
  h_->Tick();
  EXPECT_EQ(t().selcnt, 2);
  EXPECT_EQ(t().sellin[0].size(), 4u);  // the prefix alone
  ClickAt(100, 385);
  EXPECT_EQ(e().script.work[9], 1);
}

TEST_F(Choice, MoreThanEightLinesAreReadButEightShown) {
  Start(Menu({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  h_->Tick();
  EXPECT_EQ(t().selcnt, 8);
  EXPECT_EQ(t().sellin[7].substr(4), "8");
  ClickAt(0, 380 + 4 * 19);
  EXPECT_EQ(e().script.work[9], 5);
  // The lines that were not shown must be consumed too, or the scenario would not reach its click.
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc->name, std::string("ClickWaitProc"));
}

TEST_F(Choice, HighlightInvertsTheRowUnderTheMouseAndRestoresTheLast) {
  Start(Menu({"ab", "cd"}));
  h_->Tick();
  const Surface& img = e().gfx.IMG;
  const Surface plain = img;
  // " ≫ ab" is 6 bytes: the row spans wpx to wpx + 7 fdx, one fdy high.
  const auto inverted = [&](int x, int y) {
    // Inverting also flips the bits above the 24 colour bits, so they are masked off.
    return img.Pixel(x, y) == (~plain.Pixel(x, y) & 0xFFFFFF);
  };
  const auto same = [&](int x, int y) { return img.Pixel(x, y) == plain.Pixel(x, y); };
  MouseAt(5, 385);
  h_->Tick();
  EXPECT_TRUE(inverted(40, 380));
  EXPECT_TRUE(inverted(95, 398));
  EXPECT_TRUE(same(96, 390));
  EXPECT_TRUE(same(39, 390));
  EXPECT_TRUE(same(50, 399));
  MouseAt(5, 400);
  h_->Tick();
  EXPECT_TRUE(same(40, 380));
  EXPECT_TRUE(inverted(40, 399));
  MouseAt(5, 300);
  h_->Tick();
  for (int y = 374; y < 474; ++y) {
    for (int x = 6; x < 634; ++x) ASSERT_TRUE(same(x, y)) << x << "," << y;
  }
  // A copy mode left on inversion would spoil later drawing with BMP.
  EXPECT_EQ(e().gfx.BMP.copy_mode, CopyMode::SrcCopy);
}

TEST_F(Choice, TheChoiceClearsTheBoxAndKeepsTheTextColour) {
  // A red colour code in a message still colours the menu; the choice wipes the box.
  Start("msg \"{c:2}r\"\n" + Menu({"ab"}));
  h_->Tick();
  h_->Tick();
  h_->Tick();
  ASSERT_TRUE(Waiting());
  EXPECT_EQ(e().gfx.BMP.font.color, Rgb(255, 0, 0));
  ClickAt(0, 385);
  // The box picture lies at (6, 374) on the canvas; a sampled pixel that differs from it would be
  // a remnant of the menu.
  const Surface box = e().text.msg.box;
  for (int y = 0; y < box.Height(); y += 7) {
    for (int x = 0; x < box.Width(); x += 7) {
      ASSERT_EQ(e().gfx.IMG.Pixel(6 + x, 374 + y), box.Pixel(x, y));
    }
  }
}

}  // namespace
}  // namespace tamrik
