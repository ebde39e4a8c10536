/*
 * Exercises the panel in which the player types names, from the byte-level stripping of a name up
 * to a complete run through the runner. The fixture's scenario asks for two pairs of names in
 * turn, and each request pauses it until the panel is closed. Text is typed as UTF-8, while the
 * script's mcr entries hold Shift-JIS, so stored values are compared after conversion. OK, cancel
 * and refused input are told apart by old values planted before the panel opens.
 */
#include "engine/text/name_panel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/text/names.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {


// Input is walked as Shift-JIS characters, not single bytes: 0x81 0x40 goes as one full-width
// space, while 0x5C or 0x7C stays when it is the second byte of a character. A lead byte at the
// very end has no partner and is dropped, so "ab" followed by 0x82 gives "ab".
TEST(StripName, DropsSpacesAndControlsKeepsEverythingElse) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"   ", ""},
      {"\x81\x40\x81\x40", ""},                            // full-width spaces only
      {" \x8E\x52\x81\x40\x93\x63 ", "\x8E\x52\x93\x63"},  // 山　田 with spaces around
      {"a\tb\x01\x7F", "ab\x7F"},                          // controls go, DEL stays
      {"\xB1\xB2 \xB3", "\xB1\xB2\xB3"},                   // half-width katakana stay
      {"\x83\x5C\x83\x7C", "\x83\x5C\x83\x7C"},            // trail bytes 0x5C, 0x7C
      {"\x81\x40\x81", ""},                                // a lead byte with nothing after
      {"ab\x82", "ab"},
      {"\x81\x41", "\x81\x41"},  // 、 is not a space
  };
  for (const auto& c : cases) EXPECT_EQ(StripName(c.in), c.out) << c.in;
}

// Starts each test with the player's name panel already open. SecondNameEdit holds the family name
// and FirstNameEdit the given name; the player's pair goes to mcr[2] and mcr[0], the loved one's
// to mcr[3] and mcr[1].
class NamePanel : public test::EngineTest {
 protected:
  void PrepareGame() override { game_.ScenarioSource("INIT", "nameplayer\nnameloved\nclick"); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    e().script.mcr[0] = "old0";
    e().script.mcr[1] = "old1";
    e().script.mcr[2] = "old2";
    e().script.mcr[3] = "old3";
    // OK leaves 0 here and cancel leaves 1, so starting from 7 shows that the panel really wrote
    // its result.
    e().script.work[0] = 7;
    // The old values must be in place before this tick, which runs nameplayer and opens the panel.
    h_->Tick();
    ASSERT_TRUE(Open());
  }
  bool Open() { return e().controls["NamePanel"].visible; }
  void Type(const char* edit, const std::string& utf8) {
    ActOnControl(e(), edit, ControlAction::Text, utf8);
  }
  void Act(const char* name, ControlAction action = ControlAction::Click) {
    ActOnControl(e(), name, action);
  }
  std::string Caption(const char* name) { return e().controls[name].caption; }
  std::string Sjis(const std::string& utf8) { return *e().platform.codec->Utf8ToSjis(utf8); }
};

TEST_F(NamePanel, OpensCentredBelowTheMiddleAndPausesTheScenario) {
  const Control& panel = e().controls["NamePanel"];
  EXPECT_EQ(panel.bounds, (Rect{311, 448, 311 + 401, 448 + 112}));
  EXPECT_EQ(e().controls.focus, "SecondNameEdit");
  EXPECT_EQ(e().shell.MainProc->name, std::string("IdleProc"));
  EXPECT_FALSE(e().shell.spf);
  EXPECT_FALSE(e().shell.CGHoldEnable);
  EXPECT_TRUE(h_->cursor.Visible());
  const Control& label = e().controls["NameLabel"];
  EXPECT_EQ(label.caption, "貴男の名前を入力して下さい。");
  EXPECT_GT(label.bounds.Width(), 0);
  // Twice the left edge plus the width, less the panel's 401, is the left margin minus the right
  // one. A label 200 wide at 100 gives -1, which is as central as an odd width allows.
  EXPECT_LE(std::abs(2 * label.bounds.Left + label.bounds.Width() - 401), 1);
  h_->Tick();
  EXPECT_EQ(e().script.inx, 1);  // still paused
}

// OK strips both edits and writes the result back even when it then refuses. The given name here
// is only spaces, so it becomes empty and takes the focus, and mcr stays untouched.
TEST_F(NamePanel, EmptyNamesMoveTheFocusFamilyNameFirst) {
  Act("NameEntryButton");
  EXPECT_TRUE(Open());
  EXPECT_EQ(e().controls.focus, "SecondNameEdit");
  Type("SecondNameEdit", " 山田");
  Type("FirstNameEdit", "　 ");
  Act("NameEntryButton");
  EXPECT_TRUE(Open());
  EXPECT_EQ(e().controls.focus, "FirstNameEdit");
  EXPECT_EQ(Caption("SecondNameEdit"), "山田");
  EXPECT_EQ(Caption("FirstNameEdit"), "");
  EXPECT_EQ(e().script.mcr[0], "old0");
}

TEST_F(NamePanel, OkStoresStrippedNamesAndTheLovedOnesPairGoesToOneAndThree) {
  Type("SecondNameEdit", "山 田");
  Type("FirstNameEdit", "太　郎");
  Act("NameEntryButton");
  EXPECT_FALSE(Open());
  EXPECT_EQ(Caption("FirstNameEdit"), "太郎");
  EXPECT_EQ(e().script.mcr[0], Sjis("太郎"));
  EXPECT_EQ(e().script.mcr[2], Sjis("山田"));
  // The result, the cleared MainProc and the restored flags together let the scenario go on, so
  // the next tick reaches nameloved.
  EXPECT_EQ(e().script.work[0], 0);
  EXPECT_EQ(e().shell.MainProc, nullptr);
  EXPECT_TRUE(e().shell.spf);
  EXPECT_TRUE(e().shell.CGHoldEnable);
  EXPECT_FALSE(h_->cursor.Visible());

  h_->Tick();  // the loved one's panel opens, emptied
  ASSERT_TRUE(Open());
  EXPECT_EQ(Caption("FirstNameEdit"), "");
  EXPECT_EQ(e().controls["NameLabel"].caption, "好きな人の名前を入力して下さい。");
  Type("SecondNameEdit", "ab");
  Type("FirstNameEdit", "ｱｲ");
  Act("NameEntryButton");
  EXPECT_EQ(e().script.mcr[1], "\xB1\xB2");
  EXPECT_EQ(e().script.mcr[3], "ab");
  EXPECT_EQ(e().script.mcr[0], Sjis("太郎"));
}

// The defaults button fills only the edits, from defmcr[0] and defmcr[2]; nothing reaches mcr
// before OK.
TEST_F(NamePanel, CancelStoresNothingEvenAfterTheDefaults) {
  e().script.defmcr = {"d0", "d1", "d2", "d3"};
  Act("DefNameButton");
  EXPECT_EQ(Caption("FirstNameEdit"), "d0");
  EXPECT_EQ(Caption("SecondNameEdit"), "d2");
  // These are set by hand so that closing the panel can be seen to clear them; input left over
  // would otherwise reach the scenario.
  e().shell.clk = 1;
  e().shell.drg = 1;
  e().shell.sft = 2;
  Act("NameCancelButton");
  EXPECT_FALSE(Open());
  EXPECT_EQ(e().script.work[0], 1);
  EXPECT_EQ(e().script.mcr[0], "old0");
  EXPECT_EQ(e().script.mcr[2], "old2");
  EXPECT_EQ(e().shell.clk + e().shell.drg + e().shell.sft, 0);
  EXPECT_EQ(e().controls.focus, "");
}

// Enter in an edit only moves the focus, from given name to family name to the OK button. Only
// Enter on the button itself acts like a click and stores.
TEST_F(NamePanel, EnterMovesTheFocusTowardOkAndEnterThereStores) {
  Type("FirstNameEdit", "花子");
  Act("FirstNameEdit", ControlAction::Enter);
  EXPECT_EQ(e().controls.focus, "SecondNameEdit");
  Type("SecondNameEdit", "鈴木");
  Act("SecondNameEdit", ControlAction::Enter);
  EXPECT_EQ(e().controls.focus, "NameEntryButton");
  EXPECT_TRUE(Open());
  Act("NameEntryButton", ControlAction::Enter);
  EXPECT_FALSE(Open());
  EXPECT_EQ(e().script.mcr[0], Sjis("花子"));
}

// Text that does not fit is refused whole, not cut, and the edit keeps what it had. The limit
// counts Shift-JIS bytes: four hiragana fill it, and so do eight half-width katakana, though those
// take 24 bytes in UTF-8.
TEST_F(NamePanel, EditsRefuseTextThatShiftJisCannotHoldInEightBytes) {
  Type("SecondNameEdit", "あいうえ");
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"あいうえお", false},  // 10 bytes
      {"abcdefghi", false},   // 9 bytes
      {"鈴木😀", false},       // no Shift-JIS form
      {"한국", false},
      {"abcdefgh", true},
      {"ｱｲｳｴｵｶｷｸ", true},  // half-width katakana take one byte each
      {"", true},
  };
  for (const auto& c : cases) {
    // Read again for each case, because an accepted text becomes the one that the next refusal
    // must keep.
    const std::string before = Caption("SecondNameEdit");
    Type("SecondNameEdit", c.text);
    EXPECT_EQ(Caption("SecondNameEdit"), c.taken ? c.text : before) << c.text;
  }
}

// The space inside the typed family name must reach the edit and be stripped by OK. Enter in
// FirstNameEdit only moves the focus, and Enter on the button then stores. The second mcr entry
// keeps its starting value, as only the player's pair was asked for.
TEST(NamePanelRunner, WidgetActionsReachThePanel) {
  test::GameFolder game;
  game.ScenarioSource("INIT", "nameplayer\nclick");
  test::TempDir out;
  const std::string input = out.str() + "input.txt";
  const std::string state = out.str() + "state.json";
  test::WriteText(input,
                  "2 widget SecondNameEdit text 山 田\n"
                  "2 widget FirstNameEdit text 一郎\n"
                  "3 widget FirstNameEdit enter\n"
                  "4 widget NameEntryButton enter\n");
  ASSERT_EQ(test::RunRunner({"--data", game.data(), "--slots", game.slots(), "--ticks", "6",
                             "--input", input, "--state", state}),
            0);
  std::ifstream in(state);
  std::stringstream json;
  json << in.rdbuf();
  EXPECT_NE(json.str().find("\"mcr\":[\"一郎\",\"美咲\",\"山田\""), std::string::npos)
      << json.str();
  EXPECT_NE(json.str().find("\"main_proc\":\"ClickWaitProc\""), std::string::npos);
  EXPECT_NE(json.str().find("\"name\":false"), std::string::npos);
}

}  // namespace
}  // namespace tamrik
