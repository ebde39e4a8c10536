// The installer: launching an installed game, the copy of an installation and its failures,
// the settings file it leaves, and the volumes its drive box offers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/profile.h"
#include "platform/headless/headless_platform.h"
#include "setup/installation.h"
#include "setup/installer.h"
#include "setup/volumes.h"
#include "support/fixtures.h"

namespace tamrik::setup {
namespace {
namespace fs = std::filesystem;
using test::Bytes;

// Stands in for launching a process: a call is recorded before the result is returned, so a
// refused start shows up in the lists too. The two vectors grow together, and equal indexes belong
// to the same call.
class RecordingStarter final : public ProcessStarter {
 public:
  bool Start(const std::string& program, const std::string& settings_folder) override {
    folders.push_back(settings_folder);
    started.push_back(program);
    return succeeds;
  }
  std::vector<std::string> started;
  std::vector<std::string> folders;  // the settings folder each was started with
  bool succeeds = true;
};

// A medium (setup's folder with TAMRIK/ holding DATA00 and the engine), a settings folder
// that TAMRIK_WINDIR points at, and a destination folder to install into.
class SetupTest : public testing::Test {
 protected:
  // The old value is saved before it is overwritten. installer_ is a member, so it is constructed
  // before this body sets the variable or fills the medium; only its later calls see both.
  SetupTest() {
    if (const char* old = std::getenv("TAMRIK_WINDIR")) saved_windir_ = old;
    setenv("TAMRIK_WINDIR", windir_.str().c_str(), 1);
    test::WriteFile(medium_.path() / "TAMRIK" / "DATA00", slot_);
    test::WriteFile(medium_.path() / "TAMRIK" / std::string(EngineFile()), engine_);
    fs::permissions(medium_.path() / "TAMRIK" / std::string(EngineFile()),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
  // A variable that was not set is removed again rather than left empty, and later tests in the
  // same process do not inherit a path to a deleted folder.
  ~SetupTest() override {
    if (saved_windir_) {
      setenv("TAMRIK_WINDIR", saved_windir_->c_str(), 1);
    } else {
      unsetenv("TAMRIK_WINDIR");
    }
  }

  // "x" is the default for a missing key, so a test expecting "x" checks that nothing was
  // recorded. A stored "x" reads the same.
  std::string Setting(const char* key) const {
    return ReadProfileString(windir_.str() + "MORVANE.INI", "TAMRIK", key, "x");
  }
  void RecordInstall(const std::string& folder) const {
    WriteProfileString(windir_.str() + "MORVANE.INI", "TAMRIK", "ExePath", folder);
  }
  std::string srcdir() const { return medium_.str() + "TAMRIK/"; }
  std::string instdir() const { return target_.str() + "TAMRIK/"; }
  std::vector<std::string> DialogTexts() const {
    std::vector<std::string> texts;
    for (const auto& d : dialogs_.shown) texts.push_back(d.text);
    return texts;
  }
  // Clicks Start with the destination folder selected, on a volume with room.
  Next Install(std::initializer_list<DialogButton> answers) {
    // Queued before the click, because the dialogs are answered while Button1Click runs, in this
    // order.
    for (DialogButton b : answers) dialogs_.QueueAnswer(b);
    // Button1Click goes by the figure this call leaves behind; at 0 megabytes it refuses before
    // asking anything.
    installer_.UpdateFreeSpace(target_.str());
    return installer_.Button1Click(target_.path().string());
  }

  test::TempDir windir_;
  test::TempDir medium_;
  test::TempDir target_;
  // The slot's length but no signature at its front, so an installed copy does not count as a
  // saved game. The content also differs from engine_, which exposes a swapped source.
  const Bytes slot_ = Bytes(1088, 0x5a);
  const Bytes engine_ = Bytes{0x7f, 'E', 'L', 'F', 1, 2, 3};
  headless::ScriptedDialogs dialogs_;
  RecordingStarter starter_;
  // The initialiser uses dialogs_, starter_ and medium_, so all three have to be declared above
  // it.
  Installer installer_{dialogs_, starter_, medium_.str()};

 private:
  std::optional<std::string> saved_windir_;
};

TEST_F(SetupTest, AnInstalledGameIsStartedWithoutAWindowFromTheMedium) {
  test::WriteFile(instdir() + std::string(EngineFile()), engine_);
  RecordInstall(instdir());
  EXPECT_TRUE(installer_.StartGame());
  // The test itself wrote only ExePath, so this value comes from StartGame.
  EXPECT_EQ(Setting("DatPath"), srcdir());
  EXPECT_EQ(starter_.started, std::vector<std::string>{instdir() + std::string(EngineFile())});
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(SetupTest, NoInstallFolderOrTheLetterXMeansNotInstalled) {
  EXPECT_FALSE(installer_.StartGame());  // no settings file at all
  RecordInstall("x");
  EXPECT_FALSE(installer_.StartGame());
  // Still the default: a run that finds no installation leaves DatPath alone.
  EXPECT_EQ(Setting("DatPath"), "x");
  EXPECT_TRUE(starter_.started.empty());
}

TEST_F(SetupTest, AnEngineThatCannotBeStartedIsReported) {
  test::WriteFile(instdir() + std::string(EngineFile()), engine_);
  RecordInstall(instdir());
  starter_.succeeds = false;
  // True means an installation was found and handled, not that the game is running; the failed
  // start is told only through the dialog.
  EXPECT_TRUE(installer_.StartGame());
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{instdir() + std::string(EngineFile()) +
                                                    "　を起動できません。"});
}

TEST_F(SetupTest, AnInstallFolderWithoutItsEngineShowsTheFormAgain) {
  RecordInstall(instdir());  // the folder was deleted
  // Unlike a start that fails, a missing engine gives false and no message, so the caller can go
  // on to offer installation.
  EXPECT_FALSE(installer_.StartGame());
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_TRUE(dialogs_.shown.empty());
}

// The root already ends in a separator and must not get a second one, while "/home/games" needs
// one before "TAMRIK/" is added.
TEST(InstallFolder, GetsASeparatorWhenItHasNoneThenTheGameFolder) {
  EXPECT_EQ(InstallFolder("/"), "/TAMRIK/");
  EXPECT_EQ(InstallFolder("/home/games"), "/home/games/TAMRIK/");
  EXPECT_EQ(InstallFolder("/home/games/"), "/home/games/TAMRIK/");
}

// Order is part of the contract: eight slot files, all read from DATA00, then the engine as the
// ninth step and the only executable one. The engine's source is passed separately and may lie
// outside the medium.
TEST(CopyPlan, NineFilesSlotsFromTheStartupFileThenTheEngine) {
  const std::string engine(EngineFile());
  const auto plan = CopyPlan("/m/TAMRIK/", "/i/TAMRIK/", "/usr/bin/" + engine);
  std::vector<std::string> got;
  for (const CopyStep& s : plan) {
    got.push_back(s.source + " > " + s.destination + (s.executable ? " +x" : ""));
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     "/m/TAMRIK/DATA00 > /i/TAMRIK/DATA00", "/m/TAMRIK/DATA00 > /i/TAMRIK/DATA01",
                     "/m/TAMRIK/DATA00 > /i/TAMRIK/DATA02", "/m/TAMRIK/DATA00 > /i/TAMRIK/DATA03",
                     "/m/TAMRIK/DATA00 > /i/TAMRIK/DATA04", "/m/TAMRIK/DATA00 > /i/TAMRIK/DATA05",
                     "/m/TAMRIK/DATA00 > /i/TAMRIK/DATA06", "/m/TAMRIK/DATA00 > /i/TAMRIK/DATAFF",
                     "/usr/bin/" + engine + " > /i/TAMRIK/" + engine + " +x"}));
}

TEST_F(SetupTest, InstallsCopiesRecordsTheFolderAndStartsTheGame) {
  EXPECT_EQ(Install({DialogButton::OK, DialogButton::Yes}), Next::End);
  // The plan supplies the expected files: the step marked executable must hold the engine's bytes
  // and the other eight the start-up slot's.
  for (const CopyStep& step : CopyPlan(srcdir(), instdir(), installer_.engine())) {
    EXPECT_EQ(test::ReadFile(step.destination), step.executable ? engine_ : slot_)
        << step.destination;
  }
  EXPECT_EQ(Setting("ExePath"), instdir());
  // Written because the second answer was Yes; after a No the key stays unset.
  EXPECT_EQ(Setting("DatPath"), srcdir());
  EXPECT_EQ(starter_.started, std::vector<std::string>{instdir() + std::string(EngineFile())});
  EXPECT_EQ(DialogTexts(),
            (std::vector<std::string>{
                "『TAMRIK』を  " + instdir() + "  にインストールします。",
                "インストールは正常に終了しました。\nすぐに『TAMRIK』を起動しますか？"}));
  EXPECT_EQ(dialogs_.shown[0].kind, DialogKind::Information);
  // No temporary file is left beside the nine installed files and the record of the game.
  EXPECT_EQ(std::distance(fs::directory_iterator(instdir()), fs::directory_iterator()), 10);
  EXPECT_TRUE(RecordedGame(instdir()));
}

TEST_F(SetupTest, TheEngineKeepsItsRunBitsAndTheSlotsStayWritable) {
  // A read-only medium: the installed slot files must still take saved games.
  fs::permissions(srcdir() + "DATA00", fs::perms::owner_read | fs::perms::group_read);
  // Run permission for owner and others but not for group, unlike the fixture's mode. The three
  // checks below therefore fail if the installer sets a fixed mode instead of carrying over each
  // bit.
  fs::permissions(srcdir() + std::string(EngineFile()),
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec);
  ASSERT_EQ(Install({DialogButton::OK, DialogButton::No}), Next::End);
  const fs::perms engine = fs::status(instdir() + std::string(EngineFile())).permissions();
  EXPECT_NE(engine & fs::perms::owner_exec, fs::perms::none);
  EXPECT_NE(engine & fs::perms::others_exec, fs::perms::none);
  EXPECT_EQ(engine & fs::perms::group_exec, fs::perms::none);
  // The source slot has no write permission at all, so owner_write here cannot have been copied
  // from the medium.
  const fs::perms slot = fs::status(instdir() + "DATA03").permissions();
  EXPECT_NE(slot & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(slot & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(SetupTest, ReinstallingOverwritesAllNineFilesThatHoldNoSavedGame) {
  for (const CopyStep& step : CopyPlan(srcdir(), instdir(), installer_.engine())) {
    // 5000 bytes is longer than the 1088-byte slot and the 7-byte engine, so overwriting without
    // truncating would leave a tail and fail the comparison. Neither the length nor the first
    // bytes fit a saved game.
    test::WriteFile(step.destination, Bytes(5000, 0x11));  // saved games and an old engine
  }
  ASSERT_EQ(Install({DialogButton::OK, DialogButton::No}), Next::End);
  for (const CopyStep& step : CopyPlan(srcdir(), instdir(), installer_.engine())) {
    EXPECT_EQ(test::ReadFile(step.destination), step.executable ? engine_ : slot_)
        << step.destination;
  }
}

TEST_F(SetupTest, AnsweringNoLeavesACompleteInstallationThatTheNextRunStarts) {
  ASSERT_EQ(Install({DialogButton::OK, DialogButton::No}), Next::End);
  EXPECT_EQ(Setting("ExePath"), instdir());
  // ExePath is recorded once the copy is complete, DatPath only when the game is started.
  EXPECT_EQ(Setting("DatPath"), "x");
  EXPECT_TRUE(starter_.started.empty());

  // New objects play the part of a second run: only the settings file and the files on disk carry
  // over from the first.
  headless::ScriptedDialogs dialogs;
  RecordingStarter starter;
  Installer next_run(dialogs, starter, medium_.str());
  EXPECT_TRUE(next_run.StartGame());
  EXPECT_EQ(Setting("DatPath"), srcdir());
  EXPECT_EQ(starter.started.size(), 1u);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SetupTest, CancellingTheQuestionCopiesNothing) {
  EXPECT_EQ(Install({DialogButton::Cancel}), Next::Stay);
  // The folder itself must not exist, so it may be created only after the question is answered
  // with OK.
  EXPECT_FALSE(fs::exists(instdir()));
  EXPECT_EQ(Setting("ExePath"), "x");
}

TEST_F(SetupTest, AMissingSourceEndsWithItsPathAndRecordsNothing) {
  struct Case {
    std::string missing;
    int copied;  // files in place before the missing source stopped the copy
  };
  // DATA00 is the first source, so nothing is copied without it; the engine is the ninth, so eight
  // files are already in place.
  for (const Case& c : {Case{"DATA00", 0}, Case{std::string(EngineFile()), 8}}) {
    SCOPED_TRACE(c.missing);
    // Clears what the previous case installed, since the count below must cover this run alone.
    fs::remove_all(instdir());
    fs::rename(srcdir() + c.missing, srcdir() + c.missing + ".away");
    // Makes the indexes below count from this click: 0 is the question, 1 the error.
    dialogs_.shown.clear();
    EXPECT_EQ(Install({DialogButton::OK}), Next::End);
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    EXPECT_EQ(dialogs_.shown[1].text, srcdir() + c.missing + "　が見つかりません。");
    EXPECT_EQ(dialogs_.shown[1].kind, DialogKind::Error);
    // Iterating a folder that does not exist throws, so even the case with 0 files needs the
    // folder to be made before the first source is found missing. Files already copied are left
    // there.
    EXPECT_EQ(std::distance(fs::directory_iterator(instdir()), fs::directory_iterator()), c.copied);
    EXPECT_EQ(Setting("ExePath"), "x");
    // Put back for the next case, which needs DATA00 present to get as far as the engine.
    fs::rename(srcdir() + c.missing + ".away", srcdir() + c.missing);
  }
}

TEST_F(SetupTest, AnUnwritableDestinationEndsAndRecordsNothing) {
  // A regular file occupies the folder's name, so creating the folder fails whatever the user's
  // permissions are.
  test::WriteText(target_.path() / "TAMRIK", "a file where the folder should go");
  EXPECT_EQ(Install({DialogButton::OK}), Next::End);
  EXPECT_EQ(DialogTexts().back(), "ファイルを書き込むことが出来ません。");
  EXPECT_EQ(Setting("ExePath"), "x");
}

TEST_F(SetupTest, AReadErrorStopsTheCopyAndKeepsTheFormOpen) {
  // A folder named like the source opens but cannot be read.
  fs::remove(srcdir() + std::string(EngineFile()));
  fs::create_directory(srcdir() + std::string(EngineFile()));
  // A read error returns Stay, whereas a missing source or an unwritable destination returns End.
  EXPECT_EQ(Install({DialogButton::OK}), Next::Stay);
  const std::string text = DialogTexts().back();
  // rfind with position 0 yields 0 only if the text starts with this string; whatever follows the
  // path is left unchecked.
  EXPECT_EQ(
      text.rfind(
          "ファイルの読み書きでエラーが起きました。\n" + srcdir() + std::string(EngineFile()), 0),
      0u)
      << text;
  // A failed copy must not leave a partial engine under its final name, where a later StartGame
  // would look for it.
  EXPECT_FALSE(fs::exists(instdir() + std::string(EngineFile())));
  EXPECT_EQ(Setting("ExePath"), "x");
}

TEST_F(SetupTest, ASettingsFileThatCannotBeWrittenIsReportedNotCalledASuccess) {
  test::WriteFile(windir_.path() / "blocked", Bytes{1});  // a file where a folder should be
  setenv("TAMRIK_WINDIR", (windir_.str() + "blocked/folder/").c_str(), 1);
  Installer installer{dialogs_, starter_, medium_.str()};
  // One answer is enough: the failed settings write comes before the question about starting the
  // game.
  dialogs_.QueueAnswer(DialogButton::OK);
  installer.UpdateFreeSpace(target_.str());
  EXPECT_EQ(installer.Button1Click(target_.path().string()), Next::Stay);
  EXPECT_EQ(DialogTexts().back(), "ファイルの読み書きでエラーが起きました。\n" + windir_.str() +
                                      "blocked/folder/MORVANE.INI");
  // DATAFF is the last slot in the plan, so finding it whole shows that the files were copied
  // before the settings write failed.
  EXPECT_EQ(test::ReadFile(instdir() + "DATAFF"), slot_);
}

TEST_F(SetupTest, AFreshHomeGetsItsSettingsFolderMade) {
  // Neither "new" nor "config" exists, so two levels have to be created.
  setenv("TAMRIK_WINDIR", (windir_.str() + "new/config/").c_str(), 1);
  Installer installer{dialogs_, starter_, medium_.str()};
  dialogs_.QueueAnswer(DialogButton::OK);
  dialogs_.QueueAnswer(DialogButton::No);
  installer.UpdateFreeSpace(target_.str());
  EXPECT_EQ(installer.Button1Click(target_.path().string()), Next::End);
  // Read by its full path because Setting() looks directly in windir_.
  EXPECT_EQ(ReadProfileString(windir_.str() + "new/config/MORVANE.INI", "TAMRIK", "ExePath", "x"),
            instdir());
}

TEST(DataHome, TheDesktopsDataFolderMadeWhenMissingNeverTheRoot) {
  test::TempDir home;
  const char* old_home = std::getenv("HOME");
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv and unsetenv may invalidate the pointers getenv returned.
  // Afterwards the pointers serve only to tell whether a variable was set.
  const std::string saved_home = old_home ? old_home : "", saved_xdg = old_xdg ? old_xdg : "";
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", home.path().string().c_str(), 1);
  EXPECT_EQ(DataHome(), home.str() + ".local/share/");
  EXPECT_EQ(PrepareDefaultParent(PlayerInstallation()), home.str() + ".local/share/");
  EXPECT_TRUE(fs::is_directory(home.str() + ".local/share/"));
  EXPECT_EQ(PrepareDefaultParent(DemoInstallation()), home.str() + ".local/share/tamrik-demo/");
  test::WriteFile(home.path() / "blocked", Bytes{1});
  setenv("XDG_DATA_HOME", (home.str() + "blocked/x").c_str(), 1);
  // The data folder would lie below a regular file and cannot be made, so the home folder is the
  // fallback.
  EXPECT_EQ(PrepareDefaultParent(PlayerInstallation()), home.str());
  unsetenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", (home.str() + "data").c_str(), 1);
  EXPECT_EQ(DataHome(), home.str() + "data/");
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored, as the desktop does
  EXPECT_EQ(DataHome(), home.str() + ".local/share/");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/", 1);
  EXPECT_NE(DataHome(), "/");
  EXPECT_NE(PrepareDefaultParent(PlayerInstallation()), "/");
  setenv("HOME", saved_home.c_str(), 1);
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
}

TEST_F(SetupTest, NoFreeSpaceRefusesTheInstallation) {
  // The folder does not exist, which gives 0 megabytes and not an error.
  installer_.UpdateFreeSpace(target_.str() + "no such volume/");
  EXPECT_EQ(installer_.freemb(), 0);
  // The refusal comes before the install question, so no answer is queued and the single dialog is
  // the message itself.
  EXPECT_EQ(installer_.Button1Click(target_.str()), Next::End);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{"インストール先の空き容量が足りません。"});
  EXPECT_FALSE(fs::exists(instdir()));
}

TEST_F(SetupTest, AbortingAsksFirst) {
  dialogs_.QueueAnswer(DialogButton::Cancel);
  EXPECT_EQ(installer_.Button2Click(), Next::Stay);
  dialogs_.QueueAnswer(DialogButton::OK);
  EXPECT_EQ(installer_.Button2Click(), Next::End);
  EXPECT_EQ(DialogTexts(), (std::vector<std::string>(2, "インストールを中断します。")));
}

TEST(FreeSpace, WholeMegabytesRoundedTowardsZero) {
  // Rounding down would turn -1 into -1 megabyte; the result must be 0. The next two lines sit on
  // either side of one megabyte, 1048576 bytes.
  EXPECT_EQ(WholeMegabytes(-1), 0);
  EXPECT_EQ(WholeMegabytes(1048575), 0);
  EXPECT_EQ(WholeMegabytes(1048576), 1);
  EXPECT_EQ(WholeMegabytes(5 * 1048576 + 7), 5);
  EXPECT_EQ(FreeSpaceText(0), "0 Mbytes Free,");
  EXPECT_EQ(FreeSpaceText(1234), "1234 Mbytes Free,");
}

TEST(Volumes, RealFileSystemsByMountPoint) {
  // The mount table writes a space in a path as the octal escape \040, which must be decoded.
  // Pseudo file systems are parsed like the others; IsPseudoFileSystem tells them apart.
  const auto mounts = ParseMounts(
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdb1 /media/me/GAME\\040DISC iso9660 ro 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "garbage\n");
  ASSERT_EQ(mounts.size(), 5u);  // the line without fields is skipped
  EXPECT_EQ(mounts[3].mount_point, "/media/me/GAME DISC/");
  EXPECT_EQ(mounts[3].type, "iso9660");
  EXPECT_TRUE(IsPseudoFileSystem("proc"));
  EXPECT_FALSE(IsPseudoFileSystem("ext4"));
  // Both "/" and "/home/" contain this path, and the longer mount point wins.
  EXPECT_EQ(MountPointOf("/home/me/games", mounts), "/home/");
  // The trailing separator keeps "/home/" from matching "/homework", which leaves the root.
  EXPECT_EQ(MountPointOf("/homework", mounts), "/");
  // A path that is itself a mount point must match although it lacks the final separator.
  EXPECT_EQ(MountPointOf("/media/me/GAME DISC", mounts), "/media/me/GAME DISC/");
  EXPECT_EQ(MountPointOf("/proc/1", mounts), "/proc/");
}

}  // namespace
}  // namespace tamrik::setup
