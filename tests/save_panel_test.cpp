/*
 * Checks the save and load panel through its controls: slot files are written first, Open builds
 * the list from them, Press or a double click acts on a line, and the tests then compare list,
 * dialogs, live script state and the bytes on disk. Line index n stands for file DATA0(n+1). The
 * panel answers the scenario through work[0], 1 for closed and 0 for loaded, and the same entry
 * inside a file marks the slot empty when it is 1. The last test plays a whole scenario through
 * the runner, saving, changing and loading back.
 */
#include "engine/save/save_panel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/graphics/cursor.h"
#include "engine/save/slots.h"
#include "engine/shell/engine.h"
#include "engine/shell/tick.h"
#include "engine/text/name_panel.h"
#include "support/fixtures.h"
#include "support/slot_files.h"
#include "support/slot_game.h"

namespace tamrik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using test::SlotBytes;
using test::SlotSpec;

// The line shown for a slot whose file is missing, too short or marked empty by work[0]; slotused
// is false for such a slot.
constexpr std::string_view kEmpty = "－－月－－日　　　　～空き部屋～";

// Local time is UTC in these tests, so the date texts are fixed.
void UseUtc() {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

// Call it after the slot is written, because writing sets the time anew. from_sys converts between
// clocks whose epochs may differ.
void SetFileTime(const fs::path& file, sys_seconds t) {
  fs::last_write_time(file, file_clock::from_sys(t));
}

constexpr sys_seconds At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

class SavePanel : public test::SlotGameTest {
 protected:
  void SetUp() override {
    UseUtc();
    SlotGameTest::SetUp();
  }
  // 10 and 11 are the work indexes the panel takes month and day from; Used fills the same two, so
  // they have to change together.
  void Open(bool save) {
    e().save.savemode = save;
    e().save.monthvar = 10;
    e().save.dayvar = 11;
    OpenSavePanel(e());
  }
  void Act(const char* name, ControlAction action, const std::string& arg = {}) {
    ActOnControl(e(), name, action, arg);
  }
  // Selects line index and presses the panel's first button.
  void Press(int index) {
    // The panel acts on the selected line and a save clears the selection, so the line is selected
    // again before each press.
    Act("SaveList", ControlAction::Select, std::to_string(index));
    Act("SaveButton", ControlAction::Click);
  }
  const std::vector<std::string>& Lines() { return e().controls["SaveList"].items; }
  bool PanelShown() { return e().controls["SavePanel"].visible; }
};

// A slot that counts as used, because work[0] is not set; tests push {0, 1} to turn it into an
// empty one. The first two names appear in the list line, the other two are filler.
SlotSpec Used(std::int16_t month, std::int16_t day, std::string first, std::string second) {
  SlotSpec s;
  s.names = {std::move(first), std::move(second), "F", "F"};
  s.work = {{10, month}, {11, day}};
  return s;
}

TEST(SavePanelText, WideNumbersAndPaddedNames) {
  const struct {
    int v;
    const char* text;
  } numbers[] = {{0, "　０"},  {5, "　５"},   {9, "　９"},   {10, "１０"}, {12, "１２"},
                 {99, "９９"}, {100, "００"}, {105, "０５"}, {255, "５５"}};
  // The last two decimal digits are shown, with a full-width space for a missing ten: 5 gives a
  // space and 5, while 105 gives 05 and 255 gives 55.
  for (const auto& n : numbers) EXPECT_EQ(WideNumber(n.v), n.text) << n.v;
  // Padding goes on the left up to the width, here five spaces for three letters; a longer name is
  // kept whole, not cut.
  EXPECT_EQ(PadName("abc", 8), "     abc");
  EXPECT_EQ(PadName("", 8), "        ");
  EXPECT_EQ(PadName("12345678", 8), "12345678");
  EXPECT_EQ(PadName("1234567890", 8), "1234567890");
}

TEST_F(SavePanel, ListsEachSlotFromItsFile) {
  // Padding counts the Shift_JIS bytes of the name, so these 4 bytes get 4 spaces to fill 8;
  // counting the 6 bytes of its UTF-8 form would give 2.
  SlotSpec one = Used(4, 1, "Taro", "\x89\xd4\x8e\x71");  // 花子, 4 bytes
  // These settings differ from the live ones set below, so any that leaked out of a listed file
  // would fail the checks after Open.
  one.reso = 150;
  one.mouse = 7;
  one.speed = 0;
  one.source = 3;
  WriteSlot("DATA01", one);
  // The month goes through its low byte first, 260 - 256 = 4, and the day 123 is shown as 23. The
  // 11-byte name overruns the 8-wide column and stays whole.
  WriteSlot("DATA02", Used(260, 123, "12345678", "ABCDEFGHIJK"));
  SlotSpec empty = Used(4, 1, "E", "E");
  empty.work.push_back({0, 1});
  WriteSlot("DATA03", empty);
  test::Bytes short_file = SlotBytes(Used(4, 1, "S", "S"));
  // Shorter than the 1088 bytes of a full slot file, so it is listed as empty.
  short_file.resize(1000);
  test::WriteFile(Slot("DATA05"), short_file);
  SlotSpec unsigned_slot = Used(12, 31, "U", "U");
  // Without the signature the slot still counts as used: the date comes from the file, but the
  // names in its line are the live ones.
  unsigned_slot.signature = false;
  WriteSlot("DATA06", unsigned_slot);
  SetFileTime(Slot("DATA01"), At(2026, 12, 15, 13, 5, 9));
  SetFileTime(Slot("DATA02"), At(2027, 1, 2, 3, 4, 5));
  SetFileTime(Slot("DATA06"), At(2026, 6, 30, 23, 59, 59));

  // The live game. Listing the slots passes none of them through it, and leaves it as
  // loading the parking copy back would: the settings in force again (a pick's wait cursor
  // gives way to MouseSpin's, the text speed follows SpeedSpin), the names as their fields
  // hold them, the input cleared.
  ScriptState& s = e().script;
  s.mcr[0] = "live0";
  s.mcr[1] = "live1";
  s.mcr[2] = "live2";
  s.mcr[3] = "live3-longer";  // 12 bytes: its field keeps 11
  s.work[0] = 3;
  s.work[10] = 7;
  s.flag[3] = 9;
  SetSpinValue(e(), "MouseSpin", 2);
  SetSpinValue(e(), "SpeedSpin", 48);
  CheckRadio(e(), "MuteBtn");
  e().text.msg.spd = 5;
  LoadCursorSprite(e(), 5);
  e().shell.sft = 2;
  auto mcr = s.mcr;
  mcr[3] = "live3-longe";
  const auto flag = s.flag;
  const auto disp = e().gfx.Disp;
  const auto inx = s.inx;
  const std::string media = h_->media.FileName();

  Open(true);
  const std::vector<std::string> expected = {
      "　４月　１日『    Taroと    花子のTAMRIK』 '26/12/15 13:05:09",
      "　４月２３日『12345678とABCDEFGHIJKのTAMRIK』 '27/01/02 03:04:05",
      std::string(kEmpty),
      std::string(kEmpty),                                                // missing
      std::string(kEmpty),                                                // short
      "１２月３１日『   live0と   live1のTAMRIK』 '26/06/30 23:59:59",  // no signature: live
                                                                          // names
  };
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(e().save.slotused, (std::array<bool, 6>{true, true, false, false, false, true}));

  EXPECT_EQ(s.mcr, mcr);
  EXPECT_EQ(s.flag, flag);
  EXPECT_EQ(s.work[0], 0);  // the parking copy marks the live state used
  EXPECT_EQ(s.work[10], 7);
  EXPECT_EQ(s.inx, inx);
  EXPECT_EQ(e().controls["ResoSpin"].value, 100);
  EXPECT_EQ(e().controls["MouseSpin"].value, 2);
  EXPECT_EQ(e().gfx.CursorNumber, 2);
  EXPECT_EQ(e().gfx.SP0.Width(), 2);
  EXPECT_EQ(e().controls["SpeedSpin"].value, 48);
  // The text speed is 128 minus the spin value, 128 - 48 = 80, replacing the 5 set before opening.
  EXPECT_EQ(e().text.msg.spd, 128 - 48);
  EXPECT_EQ(e().shell.sft, 0);
  EXPECT_TRUE(e().controls["MuteBtn"].checked);
  EXPECT_EQ(e().gfx.Disp.Width, disp.Width);
  EXPECT_EQ(h_->media.FileName(), media);
  EXPECT_TRUE(Dialogs().empty());

  // The parking copy is on disk as a save of the live state.
  SlotSpec parked;
  // The byte comparison covers the whole file, so whatever is not named here has to match the
  // defaults of SlotSpec. Entry 0 is left out although the live work[0] was 3, since parking marks
  // the state used.
  parked.mouse = 2;
  parked.speed = 48;
  parked.names = {"live0", "live1", "live2", "live3-longe"};
  parked.work = {{10, 7}};
  parked.flag = {{3, 9}};
  EXPECT_EQ(test::ReadFile(Slot("DATAFF")), SlotBytes(parked));
}

TEST_F(SavePanel, OpensCentredBelowTheMiddleWithTheModesCaptions) {
  Open(true);
  const Control& panel = e().controls["SavePanel"];
  EXPECT_TRUE(panel.visible);
  // Integer division drops the half: left is 431 / 2 = 215, and top is 647 / 2 + 120 = 443.
  EXPECT_EQ(panel.bounds.Left, (1024 - 593) / 2);
  EXPECT_EQ(panel.bounds.Top, (768 - 121) / 2 + 120);
  EXPECT_EQ(panel.bounds.Width(), 593);
  EXPECT_EQ(e().controls["SaveButton"].caption, "セーブ");
  EXPECT_EQ(e().controls["SaveCancelButton"].caption, "閉じる");
  EXPECT_EQ(e().controls.focus, "SaveList");
  EXPECT_EQ(e().controls["SaveList"].item_index, -1);
  // IdleProc holds the scenario while the panel is open; closing or loading sets MainProc back to
  // null.
  EXPECT_EQ(e().shell.MainProc, &IdleProc);
  EXPECT_FALSE(e().shell.spf);
  EXPECT_FALSE(e().shell.CGHoldEnable);
  EXPECT_TRUE(h_->cursor.Visible());
  EXPECT_EQ(Lines(), std::vector<std::string>(6, std::string(kEmpty)));

  // A right click does not start the picture view while the panel is open.
  FormMouseDown(e(), MouseButton::Right);
  h_->Tick();
  EXPECT_FALSE(e().shell.hold);

  Act("SaveCancelButton", ControlAction::Click);
  Open(false);
  EXPECT_EQ(e().controls["SaveButton"].caption, "ロード");
  EXPECT_EQ(e().controls["SaveCancelButton"].caption, "ｷｬﾝｾﾙ");
}

TEST_F(SavePanel, NothingSelectedIsTold) {
  WriteSlot("DATA01", Used(1, 1, "a", "b"));
  for (bool save : {true, false}) {
    Open(save);
    Act("SaveButton", ControlAction::Click);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].kind, DialogKind::Information);
    EXPECT_EQ(Dialogs()[0].text, "ファイルが選択されていないよ。");
    EXPECT_TRUE(PanelShown());
    // Emptied so that the load-mode round can again expect exactly one dialog.
    h_->dialogs.shown.clear();
  }
  EXPECT_EQ(test::ReadFile(Slot("DATA01")), SlotBytes(Used(1, 1, "a", "b")));
}

TEST_F(SavePanel, SavingIntoAnEmptySlotAsksNothingAndStaysOpen) {
  e().script.work[10] = 4;
  e().script.work[11] = 1;
  e().script.mcr[0] = "Taro";
  e().script.mcr[1] = "Hana";
  Open(true);
  Press(2);
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(e().controls["SaveList"].item_index, -1);
  // The text from the apostrophe on is the time of this save, which changes from run to run, so
  // the comparison stops before it.
  EXPECT_EQ(Lines()[2].substr(0, Lines()[2].find('\'')),
            "　４月　１日『    Taroと    HanaのTAMRIK』 ");
  EXPECT_TRUE(e().save.slotused[2]);
  EXPECT_EQ(test::ReadFile(Slot("DATA03")).size(), 1088u);
}

TEST_F(SavePanel, OverwritingAUsedSlotAsksFirst) {
  const test::Bytes old = SlotBytes(Used(1, 1, "old", "old"));
  test::WriteFile(Slot("DATA02"), old);
  e().script.mcr[0] = "new";
  Open(true);

  // The answer has to be queued before Press, because the question is put and answered inside that
  // call.
  h_->dialogs.QueueAnswer(DialogButton::Cancel);
  Press(1);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].kind, DialogKind::Confirmation);
  EXPECT_EQ(Dialogs()[0].text, "重ね書きするよ？");
  EXPECT_EQ(Dialogs()[0].answer, DialogButton::Cancel);
  EXPECT_EQ(test::ReadFile(Slot("DATA02")), old);

  h_->dialogs.QueueAnswer(DialogButton::OK);
  Press(1);
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_NE(test::ReadFile(Slot("DATA02")), old);
  EXPECT_NE(Lines()[1].find("     newと"), std::string::npos);
  EXPECT_TRUE(PanelShown());

  // Closing after a save still reports "closed".
  Act("SaveCancelButton", ControlAction::Click);
  EXPECT_EQ(e().script.work[0], 1);
}

TEST_F(SavePanel, FailedSaveIsToldAndKeepsTheSlot) {
  const test::Bytes old = SlotBytes(Used(1, 1, "old", "old"));
  test::WriteFile(Slot("DATA01"), old);
  // A directory standing where the save wants its temporary file makes the write fail. The name
  // has to match the one the save builds: for process 4711 it is DATA01.tmp4711. The old slot must
  // outlive the failure.
  fs::create_directories(Slot("DATA01.tmp" + std::to_string(::getpid())));
  Open(true);
  h_->dialogs.QueueAnswer(DialogButton::OK);  // overwrite: yes
  Press(0);
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[1].kind, DialogKind::Error);
  EXPECT_EQ(Dialogs()[1].text, "セーブできなかったよ。");
  EXPECT_EQ(test::ReadFile(Slot("DATA01")), old);
  EXPECT_NE(Lines()[0].find("     oldと"), std::string::npos);
  EXPECT_TRUE(PanelShown());
}

TEST_F(SavePanel, LoadingAnEmptySlotChangesNothing) {
  SlotSpec empty = Used(1, 1, "E", "E");
  empty.work.push_back({0, 1});
  WriteSlot("DATA01", empty);
  // Differs from the 1 stored in the slot, so a load that went through by mistake would show.
  e().script.work[10] = 42;
  Open(false);
  for (int index : {0, 3}) {  // an empty file, a missing one
    Press(index);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(e().shell.MainProc, &IdleProc);
    EXPECT_EQ(e().script.work[10], 42);
  }
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[0].kind, DialogKind::Confirmation);
  EXPECT_EQ(Dialogs()[0].text, "誰もいないよ。");
}

TEST_F(SavePanel, LoadingAUsedSlotRestoresItAndCloses) {
  SlotSpec slot = Used(5, 6, "Taro", "Hana");
  slot.work.push_back({100, -5});
  slot.flag = {{7, 3}};
  WriteSlot("DATA04", slot);
  // Neither 0 nor 1, so the 0 checked after loading must come from the load and is what tells the
  // scenario that the panel was not just closed.
  e().script.work[0] = 9;
  Open(false);
  // A double click on a line does what the button does.
  Act("SaveList", ControlAction::Select, "3");
  Act("SaveList", ControlAction::DblClick);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(e().shell.MainProc, nullptr);
  EXPECT_TRUE(e().shell.spf);
  EXPECT_TRUE(e().shell.CGHoldEnable);
  EXPECT_FALSE(h_->cursor.Visible());
  EXPECT_EQ(e().script.work[0], 0);
  EXPECT_EQ(e().script.work[100], -5);
  EXPECT_EQ(e().script.flag[7], 3);
  EXPECT_EQ(e().script.mcr[0], "Taro");
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(SavePanel, ClosingReportsOneInBothModes) {
  for (bool save : {true, false}) {
    e().script.work[0] = 0;
    Open(save);
    // A click still pending when the panel closes has to be dropped, or it could answer the
    // scenario's next click wait.
    e().shell.clk = 1;
    Act("SaveCancelButton", ControlAction::Click);
    EXPECT_EQ(e().script.work[0], 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(e().shell.MainProc, nullptr);
    EXPECT_EQ(e().shell.clk, 0);
    EXPECT_FALSE(h_->cursor.Visible());
  }
}

TEST(SavePanelDate, UnreadableTimeGivesTheDashes) {
  EXPECT_EQ(FileDateText("/nonexistent/DATA01"), "--/--/-- --:--:--");
}

// Work and flag arrays out of the runner's state file.
std::vector<long> IntArray(const std::string& json, const std::string& key) {
  std::vector<long> out;
  const auto at = json.find("\"" + key + "\":[");
  // An absent key gives an empty vector, which the size assertions turn into a test failure before
  // an element is read.
  if (at == std::string::npos) return out;
  // Skips the key with its two quotes, the colon and the bracket: 4 + 4 = 8 characters for work.
  std::istringstream in(json.substr(at + key.size() + 4));
  long v;
  char sep = ',';
  // Starting sep as a comma lets the first number in; the closing bracket then ends the loop, and
  // an empty array ends it at the first failed read.
  while (sep == ',' && in >> v) {
    out.push_back(v);
    in >> sep;
  }
  return out;
}

TEST(SavePanelRun, ScenarioSavesChangesAndLoadsBack) {
  test::GameFolder game;
  test::WriteCursorSprites(game);
  // After the save the script overwrites work[10] and work[12] and clears flag 5, so their old
  // values can return only through the load. The two copies then keep the loaded work[12] and the
  // panel's answer in 13 and 15.
  game.ScenarioSource("INIT", R"(
        set 10, 4
        set 11, 1
        set 12, 1234
        setflag 5
        savepanel 10, 11
        jumpifnot work[0], done     ; closed (work[0] = 1) or end
        click
        set 10, 9
        clearflag 5
        set 12, 0
        loadpanel 10, 11
        copy 13, 12
        copy 15, 0
        click
done:   end)");
  // DATA00 supplies the starting state: its names and work[200] = 7 reappear in the slot saved
  // below.
  SlotSpec start;
  start.mouse = 2;
  start.speed = 32;
  start.names = {"Taro", "Hana", "Yama", "Kawa"};
  start.work = {{0, 1}, {200, 7}};
  test::WriteFile(game.root() / "slots" / "DATA00", SlotBytes(start));

  test::TempDir out;
  // Each line begins with its tick. The save at 2 and the close at 3 let the script reach its
  // first click wait; the left click at 9 passes it and opens the load panel, which is used at 11.
  // Fourteen ticks leave time to reach the last wait.
  test::WriteText(out.path() / "input.txt",
                  "2 widget SaveList select 0\n"
                  "2 widget SaveButton click\n"
                  "3 widget SaveCancelButton click\n"
                  "# the player makes the text faster in the settings panel\n"
                  "5 click right\n"
                  "6 click right\n"
                  "7 widget SpeedSpin up\n"
                  "7 widget ExitButton click\n"
                  "9 click left\n"
                  "11 widget SaveList select 0\n"
                  "11 widget SaveButton click\n");
  const std::string state = out.str() + "state.json";
  ASSERT_EQ(test::RunRunner({"--data", game.data(), "--slots", game.slots(), "--ticks", "14",
                             "--input", out.str() + "input.txt", "--state", state}),
            0);
  std::ifstream in(state);
  const std::string json((std::istreambuf_iterator<char>(in)), {});

  const std::vector<long> work = IntArray(json, "work");
  const std::vector<long> flag = IntArray(json, "flag");
  ASSERT_EQ(work.size(), 256u);
  ASSERT_EQ(flag.size(), 256u);
  EXPECT_NE(json.find("\"ended\":false"), std::string::npos);  // closed after the save
  EXPECT_EQ(work[10], 4);                                      // the saved data is back
  EXPECT_EQ(work[12], 1234);
  EXPECT_EQ(work[13], 1234);  // and the scenario went on with it
  EXPECT_EQ(work[15], 0);     // loaded
  EXPECT_EQ(work[200], 7);
  // Flag 5 is bit 5 of the first element, 1 << 5 = 32; clearflag had removed it before the load.
  EXPECT_EQ(flag[0], 32);
  EXPECT_NE(json.find("\"speed\":32"), std::string::npos);  // the saved speed, not the later one
  EXPECT_NE(json.find("\"main_proc\":\"ClickWaitProc\""), std::string::npos);
  EXPECT_NE(json.find("\"save\":false"), std::string::npos);
  EXPECT_NE(json.find("\"dialogs\":[]"), std::string::npos);

  SlotSpec saved;
  saved.mouse = 2;
  saved.speed = 32;
  saved.source = 0;
  saved.names = start.names;
  // Entry 0 is absent although the starting state held 1, because a save marks its slot used.
  // Entries 13 and 15 are absent because they were written after the save.
  saved.work = {{10, 4}, {11, 1}, {12, 1234}, {200, 7}};
  saved.flag = {{0, 32}};
  EXPECT_EQ(test::ReadFile(game.root() / "slots" / "DATA01"), SlotBytes(saved));
}

}  // namespace
}  // namespace tamrik
