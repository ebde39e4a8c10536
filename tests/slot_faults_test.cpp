// Slot files and slot folders in a bad state: files cut short, a folder that cannot be
// written, a disk that fills up in the middle of a save. No save is ever lost, and a save
// that did not happen is told.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "engine/save/save_panel.h"
#include "engine/save/slots.h"
#include "engine/shell/engine.h"
#include "support/fixtures.h"
#include "support/slot_files.h"
#include "support/slot_game.h"

namespace tamrik {
namespace {

namespace fs = std::filesystem;
using test::SlotBytes;
using test::SlotSpec;

constexpr std::string_view kEmpty = "－－月－－日　　　　～空き部屋～";
constexpr std::string_view kSaveFailed = "セーブできなかったよ。";

// Files may grow to at most `bytes` while it lives; a write past that fails with EFBIG,
// as on a full disk, instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class SlotFaults : public test::SlotGameTest {
 protected:
  void Open(bool save) {
    e().save.savemode = save;
    OpenSavePanel(e());
  }
  // Selects the first line and presses the panel's first button.
  void PressFirst() {
    ActOnControl(e(), "SaveList", ControlAction::Select, "0");
    ActOnControl(e(), "SaveButton", ControlAction::Click);
  }
  // A used slot with names, settings and stores unlike the live ones.
  static test::Bytes Saved() {
    SlotSpec s;
    s.reso = 60;
    s.names = {"old0", "old1", "old2", "old3"};
    s.work = {{9, 99}, {200, -3}};
    s.flag = {{5, 0x8000}};
    return SlotBytes(s);
  }
};

// A file cut anywhere short of 1088 bytes is no slot: a load leaves the live game as it is,
// the panel lists the slot as empty and refuses to load it, and the file stays as it was.
TEST_F(SlotFaults, FilesCutShortLoadNothingAndListAsEmpty) {
  for (std::size_t size : {0u, 64u, 1087u}) {
    SCOPED_TRACE(size);
    test::Bytes cut = Saved();
    cut.resize(size);
    test::WriteFile(Slot("DATA01"), cut);
    ScriptState& s = e().script;
    s.work.fill(7);
    s.flag.fill(3);
    s.mcr[0] = "live";
    const auto work = s.work;
    const auto flag = s.flag;
    const int reso = e().controls["ResoSpin"].value;

    LoadSlot(e(), 1);
    EXPECT_EQ(s.work, work);
    EXPECT_EQ(s.flag, flag);
    EXPECT_EQ(s.mcr[0], "live");
    EXPECT_EQ(e().controls["ResoSpin"].value, reso);

    h_->dialogs.shown.clear();
    Open(false);
    EXPECT_EQ(e().controls["SaveList"].items[0], kEmpty);
    EXPECT_FALSE(e().save.slotused[0]);
    PressFirst();
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].text, "誰もいないよ。");
    EXPECT_EQ(s.flag, flag);
    ActOnControl(e(), "SaveCancelButton", ControlAction::Click);
    EXPECT_EQ(test::ReadFile(Slot("DATA01")), cut);
  }
}

// A slot folder that cannot be written: the player is told, every file stays as it was and no
// stray file is left behind.
TEST_F(SlotFaults, AFolderWhoseNameIsTakenByAFileIsToldAndLosesNothing) {
  test::WriteFile(Slot("DATA01"), Saved());
  e();
  // The folder was moved away (a medium replaced) and a file took its name.
  const fs::path folder = game_.root() / "slots";
  fs::rename(folder, game_.root() / "moved");
  const test::Bytes stranger = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'};
  test::WriteFile(folder, stranger);
  Open(true);
  EXPECT_EQ(e().controls["SaveList"].items[0], kEmpty);
  PressFirst();
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].kind, DialogKind::Error);
  EXPECT_EQ(Dialogs()[0].text, kSaveFailed);
  EXPECT_TRUE(e().controls["SavePanel"].visible);
  EXPECT_EQ(test::ReadFile(folder), stranger);
  EXPECT_EQ(test::ReadFile(game_.root() / "moved" / "DATA01"), Saved());
  EXPECT_EQ(Listing(game_.root()), (std::set<std::string>{"data", "moved", "slots"}));
}

TEST_F(SlotFaults, AReadOnlyFolderIsToldAndLosesNothing) {
  test::WriteFile(Slot("DATA01"), Saved());
  Open(true);
  const fs::path folder = game_.root() / "slots";
  const auto before = Listing(folder);
  const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(folder, write, fs::perm_options::remove);
  // Root writes into a read-only folder all the same.
  const bool enforced = ::access(folder.c_str(), W_OK) != 0;
  h_->dialogs.QueueAnswer(DialogButton::OK);  // overwrite: yes
  PressFirst();
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  if (!enforced) GTEST_SKIP() << "permission bits do not bind this user";
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[1].text, kSaveFailed);
  EXPECT_EQ(test::ReadFile(Slot("DATA01")), Saved());
  EXPECT_EQ(Listing(folder), before);
}

// The disk fills up while the slot is written: the slot keeps its former content byte for
// byte, the half-written copy is gone and the player is told.
TEST_F(SlotFaults, ADiskThatFillsUpDuringASaveKeepsTheOldSlotAndTellsThePlayer) {
  test::WriteFile(Slot("DATA01"), Saved());
  Open(true);
  test::WriteFile(Slot("DATAFF"), Saved());
  const auto before = Listing(game_.root() / "slots");
  h_->dialogs.QueueAnswer(DialogButton::OK);  // overwrite: yes
  {
    const FileSizeLimit full(600);
    PressFirst();  // the panel then lists again, which writes the parking copy: that fails too
  }
  ASSERT_EQ(Dialogs().size(), 2u);
  EXPECT_EQ(Dialogs()[0].kind, DialogKind::Confirmation);
  EXPECT_EQ(Dialogs()[1].kind, DialogKind::Error);
  EXPECT_EQ(Dialogs()[1].text, kSaveFailed);
  EXPECT_EQ(test::ReadFile(Slot("DATA01")), Saved());
  EXPECT_EQ(test::ReadFile(Slot("DATAFF")), Saved());
  EXPECT_EQ(Listing(game_.root() / "slots"), before);
  EXPECT_TRUE(e().save.slotused[0]);

  // With room again the same save goes through.
  PressFirst();
  EXPECT_EQ(Dialogs().size(), 3u);  // only the question
  EXPECT_NE(test::ReadFile(Slot("DATA01")), Saved());
}

}  // namespace
}  // namespace tamrik
