/*
 * Runs SaveSlot and LoadSlot against real files in the slot folder. SlotBytes builds a file image
 * from a SlotSpec independently of the engine, so a save is compared with it byte for byte and a
 * load is fed from it. Load tests often call Scramble first, which tells a restored value from one
 * that was merely left alone. Other tests cover file names, name cutting, clamped settings,
 * damaged files and a load from inside nested scenario calls.
 */
#include "engine/save/slots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/script/interpreter.h"
#include "engine/shell/engine.h"
#include "engine/shell/tick.h"
#include "support/fixtures.h"
#include "support/slot_files.h"
#include "support/slot_game.h"

namespace tamrik {
namespace {

namespace fs = std::filesystem;
using test::SlotBytes;
using test::SlotSpec;

// Adds readers for the controls that a slot stores and a way to fill the live game with
// recognisable values.
class Slots : public test::SlotGameTest {
 protected:
  int Value(const char* spin) { return e().controls[spin].value; }
  // Asks the buttons in a fixed order and returns the first checked one, or an empty string if
  // none is checked.
  std::string CheckedSource() {
    for (const char* b : {"WaveBtn", "MidiBtn", "MidiBtn2", "MuteBtn"}) {
      if (e().controls[b].checked) return b;
    }
    return "";
  }
  // Live values that a load must not touch when it finds nothing to load.
  void Scramble() {
    ScriptState& s = e().script;
    s.mcr[0] = "live0";
    s.mcr[1] = "live1";
    s.mcr[2] = "live2";
    s.mcr[3] = "live3";
    s.work.fill(-7);
    s.flag.fill(0x1234);
    // These three lie inside the spins' ranges, so they are kept as given and can be compared
    // exactly after a load.
    SetSpinValue(e(), "ResoSpin", 140);
    SetSpinValue(e(), "MouseSpin", 6);
    SetSpinValue(e(), "SpeedSpin", 64);
  }
};

TEST_F(Slots, SaveWritesTheLayoutByteForByte) {
  ScriptState& s = e().script;
  s.mcr[0] = "Taro";
  s.mcr[1] = "Hanako";
  s.mcr[2] = "Yamada";
  // A 0x5C trail byte equals an ASCII backslash, so code that looks at single bytes could mistake
  // half a character for one.
  s.mcr[3] = "\x97\xe9\x96\xd8\x83\x5c\x83\x5c";  // 8 bytes, trail bytes 0x5C
  SetSpinValue(e(), "ResoSpin", 120);
  SetSpinValue(e(), "MouseSpin", 3);
  SetSpinValue(e(), "SpeedSpin", 48);
  CheckRadio(e(), "MidiBtn2");
  s.work[0] = 5;
  s.work[1] = -2;
  // The extremes of both stores show that sign and byte order survive: work is signed 16-bit, flag
  // unsigned.
  s.work[128] = -32768;
  s.work[255] = 32767;
  s.flag[0] = 0xFFFF;
  s.flag[255] = 0x8001;
  ASSERT_TRUE(SaveSlot(e(), 3));
  EXPECT_EQ(s.work[0], 0);  // the used-slot mark, live as well

  SlotSpec layout;
  layout.reso = 120;
  layout.mouse = 3;
  layout.speed = 48;
  layout.source = 3;
  layout.names = {"Taro", "Hanako", "Yamada", s.mcr[3]};
  // Entry 0 is left out because SaveSlot puts 0 there in place of the 5 set above.
  layout.work = {{1, -2}, {128, -32768}, {255, 32767}};
  layout.flag = {{0, 0xFFFF}, {255, 0x8001}};
  EXPECT_EQ(test::ReadFile(Slot("DATA03")), SlotBytes(layout));
}

// The slot number becomes two upper-case hexadecimal digits, so 10 is 0A and 255 is FF. Byte 11 of
// the file holds the sound source.
TEST_F(Slots, SourceCodeAndFileNameFollowTheSlot) {
  const struct {
    const char* button;
    std::uint8_t slot;
    const char* file;
    int code;
  } cases[] = {{"MuteBtn", 1, "DATA01", 0},
               {"WaveBtn", 6, "DATA06", 1},
               {"MidiBtn", 10, "DATA0A", 2},
               {"MidiBtn2", 255, "DATAFF", 3}};
  for (const auto& c : cases) {
    CheckRadio(e(), c.button);
    ASSERT_TRUE(SaveSlot(e(), c.slot));
    const test::Bytes bytes = test::ReadFile(Slot(c.file));
    // 1088 is the 64-byte header plus two stores of 256 two-byte values: 64 + 512 + 512. The size
    // is asserted before byte 11 is read.
    ASSERT_EQ(bytes.size(), 1088u) << c.file;
    EXPECT_EQ(bytes[11], c.code) << c.button;
  }
}

TEST_F(Slots, NamesOfTwelveBytesOrMoreAreCutToElevenWholeCharacters) {
  ScriptState& s = e().script;
  s.mcr[0] = "ABCDEFGHIJKLMN";       // 14 bytes: cut to 11
  s.mcr[1] = "ABCDEFGHIJ\x82\xa0X";  // a double-byte character at 10-11: cut to 10
  s.mcr[2] = "ABCDEFGHIJK";          // 11 bytes: whole
  s.mcr[3] = "ABCDEFGHIJKL";         // 12 bytes: cut to 11
  ASSERT_TRUE(SaveSlot(e(), 1));
  const test::Bytes b = test::ReadFile(Slot("DATA01"));
  // Takes all 12 bytes of a name field, padding included. The four fields start at 16, 28, 40 and
  // 52 and so fill the header up to byte 63, but they do not follow the order of mcr: the third
  // name comes first, then the first, the fourth and the second.
  const auto field = [&b](int at) { return std::string(b.begin() + at, b.begin() + at + 12); };
  // The explicit length keeps the zero bytes, which would otherwise end the string. A field holds
  // at most 11 bytes of name, so one zero is left to close it.
  EXPECT_EQ(field(28), std::string("ABCDEFGHIJK\0", 12));
  EXPECT_EQ(field(52), std::string("ABCDEFGHIJ\0\0", 12));
  EXPECT_EQ(field(16), std::string("ABCDEFGHIJK\0", 12));
  EXPECT_EQ(field(40), std::string("ABCDEFGHIJK\0", 12));
  LoadSlot(e(), 1);
  EXPECT_EQ(s.mcr[1], "ABCDEFGHIJ");
}

TEST_F(Slots, LoadsAFileInTheOriginalLayout) {
  SlotSpec layout;
  layout.reso = 75;
  layout.mouse = 5;
  layout.speed = 112;
  layout.source = 0;
  layout.names = {"\x91\xbe\x98\x59", "Hanako", "Yamada", "Suzuki"};
  layout.work = {{0, 0}, {3, -300}, {255, 9}};
  layout.flag = {{0, 1}, {17, 0xABCD}};
  WriteSlot("DATA02", layout);
  Scramble();
  // Position and fifth name are noted before the load, since neither belongs to the slot and both
  // must come through unchanged.
  const std::uint16_t inx = e().script.inx;
  const std::string other_name = e().script.mcr[4];
  LoadSlot(e(), 2);

  const ScriptState& s = e().script;
  EXPECT_EQ(s.mcr[0], "\x91\xbe\x98\x59");
  EXPECT_EQ(s.mcr[1], "Hanako");
  EXPECT_EQ(s.mcr[2], "Yamada");
  EXPECT_EQ(s.mcr[3], "Suzuki");
  EXPECT_EQ(s.mcr[4], other_name);  // only the editable names travel
  EXPECT_EQ(s.work[3], -300);
  EXPECT_EQ(s.work[255], 9);
  // Scramble had put -7 here; the file's zeros replace it, so the stores are overwritten whole and
  // not merged.
  EXPECT_EQ(s.work[100], 0);
  EXPECT_EQ(s.flag[17], 0xABCD);
  EXPECT_EQ(s.flag[1], 0);
  EXPECT_EQ(Value("ResoSpin"), 75);
  EXPECT_EQ(e().gfx.Disp.Width, 480);  // the scale applies at once
  EXPECT_EQ(e().gfx.Disp.Height, 360);
  EXPECT_EQ(Value("MouseSpin"), 5);
  EXPECT_EQ(e().gfx.CursorNumber, 5);
  EXPECT_EQ(Value("SpeedSpin"), 112);
  // spd runs against the spin: 128 - 112 = 16.
  EXPECT_EQ(e().text.msg.spd, 16);
  EXPECT_EQ(CheckedSource(), "MuteBtn");
  // The scenario goes on where it was.
  EXPECT_EQ(s.lvl, 0);
  EXPECT_EQ(s.inx, inx);
  // The scenario buffer holds INIT's first byte again, not the slot's header.
  EXPECT_EQ(s.snx[0], 22);
  EXPECT_EQ(s.snxname[0], "INIT");
  EXPECT_FALSE(e().controls["SavePanel"].visible);
  EXPECT_EQ(e().shell.MainProc, nullptr);
}

TEST_F(Slots, RoundTripOfNamesSettingsAndStores) {
  ScriptState& s = e().script;
  // Clears the further names too, so that the whole array can be compared after the load.
  s.mcr = {};
  s.mcr[0] = "\x83\x5c\x83\x7c\x83\x41\x83\x43";  // 8 bytes with trail bytes 0x5C and 0x7C
  s.mcr[1] = "12345678";
  s.mcr[2] = "A";
  s.mcr[3] = "";
  SetSpinValue(e(), "ResoSpin", 55);
  SetSpinValue(e(), "MouseSpin", 7);
  SetSpinValue(e(), "SpeedSpin", 0);
  for (int i = 0; i < 256; ++i) {
    // The value runs past the 16-bit range near the end and wraps: 255 * 257 - 30000 = 35535
    // becomes -30001. The store thus covers both signs with 256 different values.
    s.work[i] = static_cast<std::int16_t>(i * 257 - 30000);
    s.flag[i] = static_cast<std::uint16_t>(i * 131);
  }
  ASSERT_TRUE(SaveSlot(e(), 4));
  // Copied after the save, because SaveSlot sets work[0] to 0; an earlier copy would still hold
  // -30000 there.
  const auto saved_mcr = s.mcr;
  const auto saved_work = s.work;
  const auto saved_flag = s.flag;
  Scramble();
  e().text.msg.spd = 50;
  LoadSlot(e(), 4);
  EXPECT_EQ(s.mcr, saved_mcr);
  EXPECT_EQ(s.work, saved_work);
  EXPECT_EQ(s.flag, saved_flag);
  EXPECT_EQ(Value("ResoSpin"), 55);
  EXPECT_EQ(Value("MouseSpin"), 7);
  EXPECT_EQ(Value("SpeedSpin"), 0);
  // Speed 0 is an exception to 128 - speed: it gives 0, not 128. The 50 set before the load shows
  // that spd is really written.
  EXPECT_EQ(e().text.msg.spd, 0);
}

TEST_F(Slots, HeaderWithoutSignatureRestoresOnlyTheStores) {
  SlotSpec layout;
  layout.signature = false;
  layout.reso = 50;
  layout.mouse = 2;
  layout.speed = 0;
  layout.names = {"a", "b", "c", "d"};
  layout.work = {{9, 99}};
  layout.flag = {{2, 4}};
  WriteSlot("DATA01", layout);
  // A header without any zero byte must not lead the decoder into the scenario.
  test::Bytes garbage = SlotBytes(layout);
  // Only the header is overwritten, so the stores of this file equal those of DATA01 and one set
  // of checks serves both.
  std::fill(garbage.begin(), garbage.begin() + 64, 'A');
  test::WriteFile(Slot("DATA02"), garbage);

  for (std::uint8_t slot : {1, 2}) {
    Scramble();
    LoadSlot(e(), slot);
    EXPECT_EQ(e().script.mcr[0], "live0");
    EXPECT_EQ(e().script.mcr[3], "live3");
    EXPECT_EQ(Value("ResoSpin"), 140);
    EXPECT_EQ(Value("MouseSpin"), 6);
    EXPECT_EQ(Value("SpeedSpin"), 64);
    EXPECT_EQ(e().script.work[9], 99);
    EXPECT_EQ(e().script.work[10], 0);
    EXPECT_EQ(e().script.flag[2], 4);
    EXPECT_FALSE(e().shell.ended);
  }
}

// The ranges are 50 to 150 for the scale, 1 to 7 for the cursor and up to 128 for the speed. A
// byte outside moves to the nearest limit: speed 129 becomes 128, hence spd 0.
TEST_F(Slots, SettingBytesOutsideTheirRangeAreClampedBySpins) {
  const struct {
    std::uint8_t reso, mouse, speed;
    int want_reso, want_mouse, want_speed, want_spd;
  } cases[] = {
      {0, 0, 255, 50, 1, 128, 0},
      {200, 9, 129, 150, 7, 128, 0},
      {100, 1, 32, 100, 1, 32, 96},
      {150, 7, 16, 150, 7, 16, 112},
  };
  for (const auto& c : cases) {
    SlotSpec layout;
    layout.reso = c.reso;
    layout.mouse = c.mouse;
    layout.speed = c.speed;
    WriteSlot("DATA01", layout);
    LoadSlot(e(), 1);
    EXPECT_EQ(Value("ResoSpin"), c.want_reso) << int(c.reso);
    EXPECT_EQ(Value("MouseSpin"), c.want_mouse) << int(c.mouse);
    // The cursor follows the clamped spin, not the raw byte from the file.
    EXPECT_EQ(e().gfx.CursorNumber, c.want_mouse);
    EXPECT_EQ(Value("SpeedSpin"), c.want_speed) << int(c.speed);
    EXPECT_EQ(e().text.msg.spd, c.want_spd) << int(c.speed);
  }
  // Clamping happens silently, with no message to the player.
  EXPECT_TRUE(h_->dialogs.shown.empty());
}

TEST_F(Slots, SoundSourceOfADisabledButtonFallsBackToMute) {
  e().controls["WaveBtn"].enabled = true;
  e().controls["MidiBtn"].enabled = false;
  e().controls["MidiBtn2"].enabled = true;
  const struct {
    std::uint8_t code;
    const char* checked;
  } cases[] = {{1, "WaveBtn"}, {2, "MuteBtn"}, {3, "MidiBtn2"},
               {0, "MuteBtn"}, {4, "MuteBtn"}, {255, "MuteBtn"}};
  for (const auto& c : cases) {
    // Starts from a button other than the expected one, so a load that changed nothing would fail.
    CheckRadio(e(), c.code == 1 ? "MidiBtn2" : "WaveBtn");
    SlotSpec layout;
    layout.source = c.code;
    WriteSlot("DATA01", layout);
    LoadSlot(e(), 1);
    EXPECT_EQ(CheckedSource(), c.checked) << int(c.code);
  }
}

TEST_F(Slots, ShortOrUnreadableFileIsTreatedAsAbsent) {
  SlotSpec layout;
  layout.reso = 60;
  layout.names = {"new", "new", "new", "new"};
  layout.work = {{9, 1}};
  test::Bytes bytes = SlotBytes(layout);
  bytes.pop_back();
  test::WriteFile(Slot("DATA03"), bytes);  // 1087 bytes
  fs::create_directories(Slot("DATA04"));  // cannot be read as a file

  for (std::uint8_t slot : {3, 4, 5}) {  // 5 is missing
    Scramble();
    const auto work = e().script.work;
    const std::uint16_t inx = e().script.inx;
    // Set to something non-null, so the check for nullptr below proves that a failed load clears
    // it as well.
    e().shell.MainProc = &ClickWaitProc;
    LoadSlot(e(), slot);
    EXPECT_EQ(e().script.work, work) << int(slot);
    EXPECT_EQ(e().script.mcr[0], "live0");
    EXPECT_EQ(Value("ResoSpin"), 140);
    EXPECT_EQ(e().script.lvl, 0);
    EXPECT_EQ(e().script.inx, inx);
    EXPECT_EQ(e().shell.MainProc, nullptr);  // the panel closes all the same
  }

  // A longer file loads; the bytes past the slot are ignored.
  bytes = SlotBytes(layout);
  bytes.resize(1200, 0xEE);
  test::WriteFile(Slot("DATA03"), bytes);
  LoadSlot(e(), 3);
  EXPECT_EQ(Value("ResoSpin"), 60);
  EXPECT_EQ(e().script.work[9], 1);
}

TEST_F(Slots, LoadingAtCallDepthThreeContinuesThereInTheSameFile) {
  game_.ScenarioSource("INIT", "call \"A\"\nclick");
  game_.ScenarioSource("A", "call \"B\"\nclick");
  game_.ScenarioSource("B", "call \"C\"\nclick");
  game_.ScenarioSource("C", "restart\nset 7, 1\nclick");
  SlotSpec start;
  start.work = {{0, 1}, {5, 55}};
  start.names = {"x", "y", "z", "w"};
  WriteSlot("DATA00", start);
  // Zeroed so that the 55 checked later can only come from the file.
  e().script.work[5] = 0;
  // One tick goes through the three calls, the load by restart and the rest of C up to its click.
  h_->Tick();
  const ScriptState& s = e().script;
  EXPECT_EQ(s.lvl, 3);
  EXPECT_EQ(s.snxname[3], "C");
  EXPECT_EQ(s.snx[0], 108);  // the header was only borrowed
  EXPECT_EQ(s.inx, 7);
  EXPECT_EQ(s.work[5], 55);
  EXPECT_EQ(s.work[7], 1);
  EXPECT_EQ(e().shell.MainProc, &ClickWaitProc);
}

TEST_F(Slots, SaveThatCannotCompleteKeepsTheSlot) {
  SlotSpec old;
  old.names = {"old", "old", "old", "old"};
  WriteSlot("DATA02", old);
  // The temporary file cannot be created: its name is taken by a folder.
  fs::create_directories(Slot("DATA02.tmp" + std::to_string(::getpid())));
  e().script.work[0] = 3;
  EXPECT_FALSE(SaveSlot(e(), 2));
  EXPECT_EQ(test::ReadFile(Slot("DATA02")), SlotBytes(old));
  // The used-slot mark is set in the live game even though the save failed.
  EXPECT_EQ(e().script.work[0], 0);
}

}  // namespace
}  // namespace tamrik
