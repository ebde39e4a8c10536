/*
 * Drives the pick instruction from script to result: one tick starts it, PickPressProc waits for
 * the left button, PickReleaseProc for its release, and the number of the map colour under the
 * cursor's hot spot lands in a work variable. The map bitmap has to be on disk before
 * StartPickInstruction, since a missing one is reported in that same tick. In the results checked
 * here 1 to 15 are palette entries, 0 is black or a cursor outside the map, and 16 means no match.
 */
#include "engine/text/pick.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/cursor.h"
#include "engine/graphics/display.h"
#include "engine/script/image.h"
#include "engine/shell/tick.h"
#include "engine/text/message.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;

constexpr int kVar = 33;

class Pick : public test::EngineTest {
 protected:
  void PrepareGame() override { game_.Cursors({1, 2, 3, 6, 7, 10}); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    LoadCursorSprite(e(), 1);
  }

  // A region map of w x h, black, with the given pixels painted.
  void Map(int w, int h, std::initializer_list<std::pair<Point, Color>> pixels = {}) {
    Surface map(w, h, kBlack);
    for (const auto& [p, c] : pixels) map.SetPixel(p.x, p.y, c);
    test::WriteBmp(game_.root() / "data" / "CG" / "MAP.BMP", map);
  }
  // Runs the pick instruction at offset 700; the scenario has a click wait after it.
  void StartPickInstruction(const std::string& map, int wait_cursor, int press_cursor) {
    const Bytes program = test::Assemble("pick " + std::to_string(kVar) + ", \"" + map + "\", " +
                                         std::to_string(wait_cursor) + ", " +
                                         std::to_string(press_cursor) + "\nclick");
    std::copy(program.begin(), program.end(), e().script.snx.begin() + 700);
    SetInx(e(), 700);
    // With MainProc null the tick runs the scenario from offset 700; a procedure still set would
    // run in its place.
    e().shell.MainProc = nullptr;
    h_->Tick();
  }
  // Presses and releases the left button with the sprite drawn at canvas (x, y).
  int PressAndRelease(int x, int y) {
    const DispRect& d = e().gfx.Disp;
    // Disp is read at call time, so a resize in mid-pick is followed: at a display width of 320,
    // canvas x 300 becomes Left + 150.
    h_->cursor.position = {d.Left + x * d.Width / 640, d.Top + y * d.Height / 480};
    FormMouseDown(e(), MouseButton::Left);
    h_->Tick();
    FormMouseUp(e());
    h_->Tick();
    return e().script.work[kVar];
  }
};

TEST_F(Pick, TheSampledPointFollowsTheWaitCursorsHotSpot) {
  const struct {
    int cursor;
    // Where the map is read for a sprite drawn at (100, 50): 16 right and 16 down for cursors 6
    // and 7, 16 and 24 for 10, no shift for 3.
    Point sample;
  } cases[] = {{6, {116, 66}}, {7, {116, 66}}, {10, {116, 74}}, {3, {100, 50}}};
  for (const auto& c : cases) {
    // Pixels are painted in list order, so for cursor 3 both fall on (100, 50) and the later
    // col16[9] wins; for the others a 9 would mean the shift was missed.
    Map(640, 480, {{c.sample, col16[5]}, {{100, 50}, col16[9]}});
    e().script.work[kVar] = -1;
    StartPickInstruction("MAP", c.cursor, 2);
    EXPECT_EQ(PressAndRelease(100, 50), c.cursor == 3 ? 9 : 5) << c.cursor;
  }
}

TEST_F(Pick, ColoursMustMatchExactly) {
  const struct {
    Color colour;
    int expected;
  } cases[] = {
      {col16[0], 0},      {col16[1], 1}, {col16[15], 15}, {Rgb(0, 0, 254), 16},  // near blue
      {Rgb(1, 0, 0), 16},
  };
  for (const auto& c : cases) {
    Map(640, 480, {{{200, 200}, c.colour}});
    StartPickInstruction("MAP", 3, 3);
    EXPECT_EQ(PressAndRelease(200, 200), c.expected);
  }
}

TEST_F(Pick, OutsideANarrowMapGivesZeroAndAHotSpotPastItSixteen) {
  Map(200, 100, {{{150, 50}, col16[4]}});
  // The sprite's place is judged apart from its hot spot, which lies 16 right and down for cursor
  // 6: x 190 is inside the 200-wide map but 206 is not, giving 16, while (134, 34) reads the
  // painted (150, 50).
  StartPickInstruction("MAP", 6, 6);
  EXPECT_EQ(PressAndRelease(300, 50), 0);  // right of the map
  StartPickInstruction("MAP", 6, 6);
  EXPECT_EQ(PressAndRelease(50, 150), 0);  // below it
  StartPickInstruction("MAP", 6, 6);
  EXPECT_EQ(PressAndRelease(190, 50), 16);  // the hot spot falls off its right edge
  StartPickInstruction("MAP", 6, 6);
  EXPECT_EQ(PressAndRelease(134, 34), 4);
}

TEST_F(Pick, CursorsAndTheMouseSpinThroughAPick) {
  Map(640, 480);
  StartPickInstruction("MAP", 6, 7);
  EXPECT_EQ(e().shell.MainProc, &PickPressProc);
  EXPECT_EQ(e().gfx.CursorNumber, 6);
  EXPECT_EQ(e().gfx.CursorNumber0, 1);
  EXPECT_FALSE(e().controls["MouseSpin"].enabled);

  h_->Tick();  // nothing held: still waiting
  EXPECT_EQ(e().shell.MainProc, &PickPressProc);
  FormMouseDown(e(), MouseButton::Left);
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc, &PickReleaseProc);
  EXPECT_EQ(e().gfx.CursorNumber, 7);
  h_->Tick();  // still held
  EXPECT_EQ(e().shell.MainProc, &PickReleaseProc);
  FormMouseUp(e());
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc, nullptr);
  EXPECT_EQ(e().gfx.CursorNumber, 6);  // the wait cursor stays
  EXPECT_TRUE(e().controls["MouseSpin"].enabled);

  RestoreCursor(e());
  EXPECT_EQ(e().gfx.CursorNumber, 1);
  EXPECT_TRUE(h_->dialogs.shown.empty());
}

TEST_F(Pick, ZeroCursorBytesKeepTheCursorInUse) {
  LoadCursorSprite(e(), 10);
  Map(640, 480, {{{116, 74}, col16[2]}});
  StartPickInstruction("MAP", 0, 0);
  // A 0 is replaced by the cursor in use, so the shift of cursor 10 applies and (100, 50) reads
  // (116, 74).
  EXPECT_EQ(e().text.pickcsr, 10);
  EXPECT_EQ(e().text.presscsr, 10);
  EXPECT_EQ(PressAndRelease(100, 50), 2);
}

TEST_F(Pick, AMissingMapIsReportedAndTheScenarioGoesOn) {
  StartPickInstruction("NOMAP", 6, 7);
  ASSERT_EQ(h_->dialogs.shown.size(), 1u);
  EXPECT_NE(h_->dialogs.shown[0].text.find("NOMAP.BMP"), std::string::npos);
  // The variable gets the no-match value, and the click wait behind the pick is reached within the
  // same tick.
  EXPECT_EQ(e().script.work[kVar], 16);
  EXPECT_EQ(e().gfx.CursorNumber, 1);
  EXPECT_TRUE(e().controls["MouseSpin"].enabled);
  ASSERT_NE(e().shell.MainProc, nullptr);
  EXPECT_STREQ(e().shell.MainProc->name, "ClickWaitProc");
}

TEST_F(Pick, TheMapSurvivesARepaintDuringThePick) {
  Map(640, 480, {{{300, 300}, col16[12]}});
  StartPickInstruction("MAP", 3, 3);
  FormPaint(e());
  e().controls["ResoSpin"].value = 50;
  ResoSpinChange(e());
  EXPECT_EQ(PressAndRelease(300, 300), 12);
}

}  // namespace
}  // namespace tamrik
