// The input layer: the pointer's stops (choice lines, region map, panel tab order) and keys
// and pad buttons turned into what the game reads.
#include "engine/input/input_actions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/cursor.h"
#include "engine/save/save_panel.h"
#include "engine/script/image.h"
#include "engine/shell/tick.h"
#include "engine/text/message.h"
#include "engine/text/pick.h"
#include "platform/headless/input_script.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;

constexpr Color kBlue = Rgb(0, 0, 255);
constexpr Color kGreen = Rgb(0, 255, 0);
constexpr Color kYellow = Rgb(255, 255, 0);
constexpr Color kOdd = Rgb(1, 2, 3);  // no region colour

void Fill(Surface& s, Rect r, Color c) {
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) s.SetPixel(x, y, c);
  }
}

TEST(PointerStops, OneStopPerRegionColourInsideItOrderedFromTopLeft) {
  Surface map(200, 100, kBlack);
  Fill(map, {120, 10, 180, 40}, kBlue);  // top right
  Fill(map, {10, 60, 60, 90}, kGreen);   // bottom left
  Fill(map, {10, 10, 40, 50}, kYellow);  // an L: a tall bar and a foot to its right
  Fill(map, {40, 40, 100, 50}, kYellow);
  Fill(map, {150, 70, 190, 95}, kOdd);  // picks nothing, so it is no stop
  const Point hot{16, 16};
  const auto stops = RegionStops(map, hot);
  ASSERT_EQ(stops.size(), 4u);  // black, blue, green, yellow
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const PointerStop& s = stops[i];
    EXPECT_TRUE(s.control.empty());
    const std::int64_t colour = map.Pixel(s.at.x + hot.x, s.at.y + hot.y);
    EXPECT_EQ(colour, col16[s.region] & 0xFFFFFFu) << "stop " << i << " lies in its region";
    // Well inside: every neighbour within 3 pixels has the same colour.
    for (const auto& [dx, dy] : {std::pair{-3, 0}, {3, 0}, {0, -3}, {0, 3}}) {
      EXPECT_EQ(map.Pixel(s.at.x + hot.x + dx, s.at.y + hot.y + dy), colour) << "stop " << i;
    }
    if (i > 0) {
      const Point a = stops[i - 1].at, b = s.at;
      EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x <= b.x)) << "order at stop " << i;
    }
  }
  // The blue rectangle's stop is its centre.
  for (const PointerStop& s : stops) {
    if (s.region == 1) {
      EXPECT_TRUE(s.at.x + hot.x >= 148 && s.at.x + hot.x <= 151 && s.at.y + hot.y >= 23 &&
                  s.at.y + hot.y <= 26);
    }
  }
}

TEST(PointerStops, AnEmptyOrForeignMapHasNone) {
  EXPECT_TRUE(RegionStops(Surface(), {0, 0}).empty());
  EXPECT_TRUE(RegionStops(Surface(20, 20, kOdd), {0, 0}).empty());
  // A region nearer the corner than the hot spot puts the pointer at the canvas's edge.
  const auto stops = RegionStops(Surface(8, 8, kBlue), {16, 16});
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].at.x, 0);
  EXPECT_EQ(stops[0].at.y, 0);
}

TEST(PointerStops, ChoiceLinesEachInTheirRow) {
  TextState t;
  t.selcnt = 3;
  const auto stops = ChoiceStops(t);
  ASSERT_EQ(stops.size(), 3u);
  for (int row = 0; row < 3; ++row) {
    // The row the menu reads from the pointer's height.
    EXPECT_EQ((stops[row].at.y - t.msg.wpy + t.msg.fdy) / t.msg.fdy - 1, row);
    EXPECT_GT(stops[row].at.x, t.msg.wpx);
  }
  t.selcnt = 0;
  EXPECT_TRUE(ChoiceStops(t).empty());
}

Control Make(std::string name, std::string parent, ControlKind kind, int tab, Rect bounds = {}) {
  Control c;
  c.name = std::move(name);
  c.parent = std::move(parent);
  c.kind = kind;
  c.tab_order = tab;
  c.bounds = bounds;
  return c;
}

TEST(PointerStops, PanelControlsInTabOrderWithAGroupAtItsPlace) {
  Controls c;
  c.Add(Make("P", "", ControlKind::Panel, 0, {100, 50, 400, 300}));
  c.Add(Make("Ok", "P", ControlKind::Button, 3, {10, 10, 50, 30}));
  c.Add(Make("Name", "P", ControlKind::Edit, 0));
  c.Add(Make("Caption", "P", ControlKind::Label, 1));
  c.Add(Make("Group", "P", ControlKind::GroupBox, 2, {0, 100, 200, 200}));
  c.Add(Make("Second", "Group", ControlKind::RadioButton, 1));
  c.Add(Make("First", "Group", ControlKind::RadioButton, 0, {4, 4, 24, 14}));
  Control list = Make("List", "P", ControlKind::ListBox, 1);
  list.items = {"one", "two"};
  c.Add(list);
  Control hidden = Make("Hidden", "P", ControlKind::Button, 4);
  hidden.visible = false;
  c.Add(hidden);
  Control off = Make("Off", "P", ControlKind::Button, 5);
  off.enabled = false;
  c.Add(off);
  c.Add(Make("Other", "", ControlKind::Panel, 0));
  c.Add(Make("Elsewhere", "Other", ControlKind::Button, 0));

  const auto stops = PanelStops(c, "P");
  std::vector<std::string> order;
  for (const PointerStop& s : stops)
    order.push_back(s.control + (s.item >= 0 ? std::to_string(s.item) : ""));
  EXPECT_EQ(order, (std::vector<std::string>{"Name", "List0", "List1", "First", "Second", "Ok"}));
  // Each at its control's centre, relative to the form.
  EXPECT_EQ(stops[3].at.x, 100 + 0 + 4 + 10);
  EXPECT_EQ(stops[3].at.y, 50 + 100 + 4 + 5);
  EXPECT_EQ(stops[5].at.x, 100 + 10 + 20);
}

// A started engine with a two-region pick under way.
class PadPlay : public test::EngineTest {
 protected:
  static constexpr int kVar = 33;
  void PrepareGame() override { game_.Cursors({1, 6}); }
  void SetUp() override {
    EngineTest::SetUp();
    LoadCursorSprite(e(), 1);
  }
  void Input(const std::string& line) {
    std::string error;
    const auto events = headless::ParseInputScript("1 " + line + "\n", error);
    ASSERT_TRUE(events) << error;
    headless::ApplyInput(*h_, events->front());
  }
  // A map with blue at the top left and green at the bottom right; the pick waits.
  void StartPick() {
    Surface map(640, 480, kOdd);
    Fill(map, {100, 100, 200, 200}, kBlue);
    Fill(map, {400, 300, 500, 400}, kGreen);
    test::WriteBmp(game_.root() / "data" / "CG" / "MAP.BMP", map);
    const Bytes program = test::Assemble("pick " + std::to_string(kVar) + ", \"MAP\", 6, 6\nclick");
    std::copy(program.begin(), program.end(), e().script.snx.begin() + 700);
    SetInx(e(), 700);
    e().shell.MainProc = nullptr;
    h_->Tick();
    ASSERT_EQ(e().shell.MainProc, &PickPressProc);
  }
};

TEST_F(PadPlay, ThePadPicksARegionByItsStop) {
  StartPick();
  // The first advance only shows the first stop; the D-pad goes on to the second.
  Input("pad a");
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc, &PickPressProc);
  EXPECT_NEAR(e().shell.msx + 16, 150, 1);
  EXPECT_NEAR(e().shell.msy + 16, 150, 1);
  Input("pad dpad-down");
  h_->Tick();
  EXPECT_NEAR(e().shell.msx + 16, 450, 1);
  Input("pad a");
  h_->Tick();
  h_->Tick();
  EXPECT_EQ(e().script.work[kVar], 4);  // green
}

TEST_F(PadPlay, KeysWrapAroundAndTheMouseTakesOverWhenItMoves) {
  StartPick();
  Input("key up");  // from nowhere, up goes to the last stop
  h_->Tick();
  EXPECT_NEAR(e().shell.msx + 16, 450, 1);
  Input("key right");  // and on past the last back to the first
  h_->Tick();
  EXPECT_NEAR(e().shell.msx + 16, 150, 1);
  // The mouse still standing where it was leaves the pointer to the keys.
  h_->Tick();
  EXPECT_TRUE(e().input.driven);
  Input("move 10 10");
  h_->Tick();
  EXPECT_FALSE(e().input.driven);
  EXPECT_EQ(e().shell.msx, 0);  // the window's (10, 10) lies left of and above the canvas
  // Enter where nothing is under the mouse's pointer again shows the first stop, not a pick.
  Input("key enter");
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc, &PickPressProc);
  EXPECT_NEAR(e().shell.msx + 16, 150, 1);
  Input("key space");
  h_->Tick();
  h_->Tick();
  EXPECT_EQ(e().script.work[kVar], 1);  // blue
}

TEST_F(PadPlay, TheMouseTakesThePointerBackWhenItMovesAlongOneAxisOnly) {
  StartPick();
  // Each move changes one coordinate of the mouse's last place: across, then down.
  for (const char* move : {"move 30 0", "move 30 40"}) {
    SCOPED_TRACE(move);
    Input("key right");
    h_->Tick();
    ASSERT_TRUE(e().input.driven);
    Input(move);
    h_->Tick();
    EXPECT_FALSE(e().input.driven);
  }
}

TEST_F(PadPlay, TabGoesFromControlToControlAndEntersAListAtItsChosenLine) {
  e().save.savemode = true;
  OpenSavePanel(e());  // the list has the focus, no line chosen
  const auto at = [&] {
    const Control& list = e().controls["SaveList"];
    return e().controls.focus +
           (e().controls.focus == "SaveList" ? std::to_string(list.item_index) : "");
  };
  const struct {
    const char* key;
    const char* then;
  } steps[] = {
      {"tab", "SaveButton"},
      {"tab", "SaveCancelButton"},
      {"tab", "SaveList0"},
      {"down", "SaveList1"},
      {"tab", "SaveButton"},
      {"shift-tab", "SaveList1"},
      {"shift-tab", "SaveCancelButton"},
      {"shift-tab", "SaveButton"},
      {"up", "SaveList5"},
  };
  for (const auto& step : steps) {
    Input(std::string("key ") + step.key);
    EXPECT_EQ(at(), step.then) << step.key;
  }
  EXPECT_TRUE(e().controls["SavePanel"].visible);
}

TEST_F(PadPlay, TabOutsideAPanelGoesFromStopToStop) {
  StartPick();
  Input("key tab");
  EXPECT_NEAR(e().input.pointer.x + 16, 150, 1);
  Input("key tab");
  EXPECT_NEAR(e().input.pointer.x + 16, 450, 1);
  Input("key shift-tab");
  EXPECT_NEAR(e().input.pointer.x + 16, 150, 1);
  EXPECT_EQ(e().shell.MainProc, &PickPressProc);
}

TEST_F(PadPlay, TheRightStickMovesThePointerFreelyEachTick) {
  StartPick();
  Input("pad a");
  h_->Tick();
  const int x = e().shell.msx, y = e().shell.msy;
  Input("pad right-stick 1 0");
  h_->Tick();
  h_->Tick();
  EXPECT_EQ(e().shell.msx, x + 24);
  EXPECT_EQ(e().shell.msy, y);
  Input("pad right-stick 0.1 -0.1");  // inside the dead zone
  h_->Tick();
  EXPECT_EQ(e().shell.msx, x + 24);
  Input("pad right-stick 0 -1");
  for (int i = 0; i < 100; ++i) h_->Tick();
  EXPECT_EQ(e().shell.msy, 0);  // kept on the canvas
}

TEST_F(PadPlay, TheLeftStickStepsOnceAndRepeatsWhileHeld) {
  StartPick();
  Input("pad left-stick 0 0.9");
  h_->Tick();
  EXPECT_NEAR(e().shell.msx + 16, 150, 1);
  Input("pad left-stick 0.1 0.8");  // still pushed down: no second step
  for (int i = 0; i < 5; ++i) h_->Tick();
  EXPECT_NEAR(e().shell.msx + 16, 150, 1);
  for (int i = 0; i < 14; ++i) h_->Tick();  // held for 0.4 s: it repeats
  EXPECT_GT(e().shell.msx + 16, 300);
}

TEST_F(PadPlay, MenuButtonsRightClickAndTheShoulderHoldsFastForward) {
  for (const char* menu : {"key esc", "key backspace", "pad b"}) {
    e().shell.hold = false;
    Input(menu);
    EXPECT_EQ(e().shell.clk, 2) << menu;
    h_->Tick();
    EXPECT_TRUE(e().shell.hold) << menu << " opens the picture view";
  }
  Input("pad right-shoulder down");
  h_->Tick();
  EXPECT_EQ(e().shell.sft, 2);
  Input("pad right-shoulder up");
  EXPECT_EQ(e().shell.sft, 0);
  Input("pad start");
  EXPECT_TRUE(TakeOptionsAsked(e()));
  EXPECT_FALSE(TakeOptionsAsked(e()));
}

TEST(InputScript, KeyAndPadVerbsAreChecked) {
  for (const char* line : {"1 key f13\n", "1 key\n", "1 pad\n", "1 pad z\n", "1 pad a sideways\n",
                           "1 pad a down now\n", "1 pad left-stick 0\n", "1 pad right-stick 2 0\n",
                           "1 pad left-stick x 0\n"}) {
    std::string error;
    EXPECT_FALSE(headless::ParseInputScript(line, error)) << line;
    EXPECT_NE(error.find("line 1: "), std::string::npos) << line;
  }
  for (const char* line : {"1 key enter\n", "1 pad dpad-left\n", "1 pad right-shoulder down\n",
                           "1 pad right-stick -1 0.5\n"}) {
    std::string error;
    EXPECT_TRUE(headless::ParseInputScript(line, error)) << line << error;
  }
}

}  // namespace
}  // namespace tamrik
