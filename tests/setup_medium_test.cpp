// The installer and the player's own medium: finding it (beside the program, a given path,
// mounted volumes, the installed demo), the original layout with its Windows engine, disc
// images read in place, the copy of the game to disk, keeping saved games, and the launcher
// when the medium moves or is gone.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/profile.h"
#include "platform/headless/headless_platform.h"
#include "setup/disc_image.h"
#include "setup/game_copy.h"
#include "setup/game_identity.h"
#include "setup/installer.h"
#include "setup/medium.h"
#include "setup/volumes.h"
#include "support/fixtures.h"

namespace tamrik::setup {
namespace {
namespace fs = std::filesystem;
using test::Bytes;

const std::string kDemo = TAMRIK_DEMO_DIR;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A Windows program's first bytes: what the original medium's TAMRIK.EXE starts with.
const Bytes kWindowsProgram = [] {
  Bytes b(256, 0);
  b[0] = 'M', b[1] = 'Z', b[0x3c] = 0x80, b[0x80] = 'P', b[0x81] = 'E';
  return b;
}();

// A medium in the layout of the original under root: TAMRIK/ with TAMRIK.EXE, DATA00 and
// the demo title's data folders, names in upper case, or all in lower case as ISO 9660
// mounts often show them.
void MakeOriginalMedium(const fs::path& root, bool lower_case) {
  const auto name = [lower_case](const std::string& n) { return lower_case ? Lower(n) : n; };
  const fs::path game = root / name("TAMRIK");
  fs::create_directories(game);
  test::WriteFile(game / name("TAMRIK.EXE"), kWindowsProgram);
  fs::copy_file(kDemo + "/DATA00", game / name("DATA00"));
  for (const auto& entry : fs::recursive_directory_iterator(kDemo + "/data")) {
    const fs::path rel = fs::relative(entry.path(), kDemo + "/data");
    fs::path target = game;
    for (const fs::path& part : rel) target /= name(part.string());
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::copy_file(entry.path(), target);
    }
  }
}

// A slot file with the signature and a mark byte, 1088 bytes.
Bytes Slot(std::uint8_t mark) {
  Bytes b(1088, 0);
  const char sig[] = "Morvane";
  std::copy(sig, sig + 8, b.begin());
  b[600] = mark;
  return b;
}

// Every path under folder, relative, in lower case.
std::vector<std::string> NamesUnder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    names.push_back(Lower(fs::relative(e.path(), folder).string()));
  }
  return names;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class RecordingStarter final : public ProcessStarter {
 public:
  bool Start(const std::string& program, const std::string& settings_folder) override {
    folders.push_back(settings_folder);
    started.push_back(program);
    return true;
  }
  std::vector<std::string> started;
  std::vector<std::string> folders;  // the settings folder each was started with
};

// Discs: an original-layout medium in upper case, and an ISO image of its lower-case twin
// made with xorriso, built once for all tests.
class OriginalMedium : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    discs_ = new test::TempDir;
    MakeOriginalMedium(discs_->path() / "upper", false);
    MakeOriginalMedium(discs_->path() / "lower", true);
    const std::string cmd = "xorriso -as mkisofs -quiet -J -R -V TAMRIK -o '" + Iso() + "' '" +
                            discs_->str() + "lower' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "xorriso could not make the disc image";
  }
  static void TearDownTestSuite() {
    delete discs_;
    discs_ = nullptr;
  }
  static std::string Upper() { return discs_->str() + "upper/"; }
  static std::string LowerCase() { return discs_->str() + "lower/"; }
  static std::string Iso() { return discs_->str() + "game.iso"; }

  OriginalMedium() {
    if (const char* old = std::getenv("TAMRIK_WINDIR")) saved_windir_ = old;
    setenv("TAMRIK_WINDIR", windir_.str().c_str(), 1);
    test::WriteFile(bin_.path() / std::string(EngineFile()), our_engine_);
  }
  ~OriginalMedium() override {
    if (saved_windir_) {
      setenv("TAMRIK_WINDIR", saved_windir_->c_str(), 1);
    } else {
      unsetenv("TAMRIK_WINDIR");
    }
  }

  std::string Setting(std::string_view key) const {
    return ReadProfileString(windir_.str() + "MORVANE.INI", "TAMRIK", key, "x");
  }
  std::string engine() const { return bin_.str() + std::string(EngineFile()); }
  std::string instdir() const { return target_.str() + "TAMRIK/"; }
  std::vector<std::string> DialogTexts() const {
    std::vector<std::string> texts;
    for (const auto& d : dialogs_.shown) texts.push_back(d.text);
    return texts;
  }
  Medium Open(const std::string& path) const {
    std::string error;
    auto m = OpenMedium(path, MediumOrigin::CommandLine, &error);
    EXPECT_TRUE(m) << error;
    return m.value_or(Medium{});
  }
  // Installs from medium into the target folder, answering OK, then No to starting the game.
  Next Install(Installer& installer) {
    dialogs_.QueueAnswer(DialogButton::OK);
    dialogs_.QueueAnswer(DialogButton::No);
    installer.UpdateFreeSpace(target_.str());
    return installer.Button1Click(target_.path().string());
  }

  static inline test::TempDir* discs_ = nullptr;
  test::TempDir windir_;
  test::TempDir bin_;  // this project's installed programs
  test::TempDir target_;
  const Bytes our_engine_ = Bytes{0x7f, 'E', 'L', 'F', 9, 9};
  headless::ScriptedDialogs dialogs_;
  RecordingStarter starter_;

 private:
  std::optional<std::string> saved_windir_;
};

TEST_F(OriginalMedium, IsRecognisedInAnyLetterCaseByItsSignedStartupSlot) {
  for (const std::string& root : {Upper(), LowerCase()}) {
    SCOPED_TRACE(root);
    const Medium m = Open(root);
    EXPECT_EQ(m.kind, MediumKind::Folder);
    EXPECT_EQ(Lower(m.path), Lower(root + "TAMRIK/"));
    EXPECT_TRUE(m.original_engine);
    EXPECT_FALSE(m.our_engine);
    EXPECT_EQ(Open(m.path).path, m.path);  // the game folder itself names the same medium
  }
  const Medium image = Open(Iso());
  EXPECT_EQ(image.kind, MediumKind::Image);
  EXPECT_EQ(image.inner, "tamrik/");
  EXPECT_TRUE(image.original_engine);

  // A DATA00 without the signature, a folder without one, a file that is no image: no game.
  test::TempDir other;
  test::WriteFile(other.path() / "TAMRIK" / "DATA00", Bytes(1088, 0x5a));
  test::WriteText(other.path() / "notes.iso", "not a disc image");
  for (const std::string& path :
       {other.str(), other.str() + "TAMRIK", other.str() + "notes.iso", other.str() + "missing"}) {
    std::string error;
    EXPECT_FALSE(OpenMedium(path, MediumOrigin::CommandLine, &error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST_F(OriginalMedium, IsLookedForInOrderGivenBesideMountedInstalledDemo) {
  test::TempDir root;
  const std::string r = root.str();
  const auto place = [](const std::string& folder) {
    fs::create_directories(folder + "TAMRIK");
    test::WriteFile(folder + "TAMRIK/DATA00", Slot(1));
  };
  place(r + "usr/bin/");           // beside the program
  place(r + "given/");             // named on the command line
  place(r + "media/disc/");        // a mounted volume
  place(r + "usr/share/tamrik/");  // the demo installed with the programs
  const std::vector<Volume> mounts = {{"proc", r + "proc/", "proc"},
                                      {"/dev/sr0", r + "media/disc/", "iso9660"}};
  MediumSearch search{r + "usr/bin/", r + "given/", mounts};
  struct Step {
    MediumOrigin origin;
    std::string folder;
  };
  for (const Step& step : {Step{MediumOrigin::CommandLine, r + "given/TAMRIK/"},
                           Step{MediumOrigin::BesideProgram, r + "usr/bin/TAMRIK/"},
                           Step{MediumOrigin::MountedVolume, r + "media/disc/TAMRIK/"},
                           Step{MediumOrigin::InstalledDemo, r + "usr/share/tamrik/TAMRIK/"}}) {
    const auto found = FindMedium(search);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->origin, step.origin);
    EXPECT_EQ(found->path, step.folder);
    // The next place is searched once this one is gone.
    if (step.origin == MediumOrigin::CommandLine) {
      search.given.reset();
    } else {
      fs::remove_all(step.folder);
    }
  }
  EXPECT_TRUE(FindOnMountedVolumes(mounts) == std::nullopt);
  std::string error;
  EXPECT_FALSE(FindMedium(search, &error));
  // A path given that holds no game is reported, not passed over for another medium.
  place(r + "usr/bin/");
  fs::remove_all(r + "given/TAMRIK");
  search.given = r + "given/";
  EXPECT_FALSE(FindMedium(search, &error));
  EXPECT_NE(error.find(r + "given/"), std::string::npos) << error;
}

TEST(Volumes, DiscsAndRemovableVolumesAreToldApart) {
  struct Case {
    Volume volume;
    bool removable;
  };
  for (const Case& c :
       {Case{{"/dev/sr0", "/mnt/x/", "iso9660"}, true},
        Case{{"/dev/loop3", "/mnt/image/", "udf"}, true},
        Case{{"/dev/sdb1", "/media/me/STICK/", "vfat"}, true},
        Case{{"/dev/sdc1", "/run/media/me/DISC/", "ext4"}, true},
        Case{{"/dev/sda1", "/", "ext4"}, false}, Case{{"/dev/sda2", "/home/", "btrfs"}, false}}) {
    EXPECT_EQ(IsRemovable(c.volume), c.removable) << c.volume.mount_point;
  }
}

TEST(DiscImage, NamesThatLeaveTheirFolderAreRefused) {
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a/./b", "a//b", ".", ".."}) {
    EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
  }
  for (const char* good : {"TAMRIK", "tamrik/cg/title.bmp", "a/..b/c..", "...x"}) {
    EXPECT_TRUE(IsSafeRelativePath(good)) << good;
  }
}

TEST_F(OriginalMedium, InstallsOurEngineAndNeverTheWindowsOne) {
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copied to disk" : "played from the medium");
    fs::remove_all(instdir());
    Installer installer(dialogs_, starter_, Open(Upper()), engine());
    installer.SetCopyToDisk(copy);
    ASSERT_EQ(Install(installer), Next::End);
    ASSERT_TRUE(installer.installed());
    EXPECT_EQ(test::ReadFile(instdir() + std::string(EngineFile())), our_engine_);
    const auto names = NamesUnder(instdir());
    EXPECT_FALSE(Contains(names, "tamrik.exe"));
    EXPECT_FALSE(Contains(names, "game/tamrik.exe"));
    EXPECT_EQ(Contains(names, "game/cg/title.bmp"), copy);
    EXPECT_EQ(Setting("ExePath"), instdir());
    EXPECT_EQ(Setting(kMediumKey), Upper() + "TAMRIK/");
  }
}

// Runs the installed game's data and slots headless for a while; the state it ends in.
QJsonObject PlayFor(const std::string& data, const std::string& slots, int ticks,
                    const fs::path& state) {
  EXPECT_EQ(test::RunRunner({"--data", data, "--slots", slots, "--ticks", std::to_string(ticks),
                             "--state", state.string()}),
            0);
  const Bytes raw = test::ReadFile(state);
  return QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(raw.data()),
                                            static_cast<qsizetype>(raw.size())))
      .object();
}

TEST_F(OriginalMedium, AnImageIsCopiedToDiskAndTheGamePlaysFromTheCopy) {
  Installer installer(dialogs_, starter_, Open(Iso()), engine());
  EXPECT_TRUE(installer.copy_to_disk());
  installer.SetCopyToDisk(false);  // an image cannot be played in place
  EXPECT_TRUE(installer.copy_to_disk());
  const auto files = GameFiles(*installer.medium());
  ASSERT_TRUE(files);
  EXPECT_GT(installer.NeededBytes(), TotalSize(*files));
  ASSERT_EQ(Install(installer), Next::End);
  ASSERT_TRUE(installer.installed());
  const std::string copy = instdir() + "GAME/";
  EXPECT_EQ(test::ReadFile(copy + "data00"), test::ReadFile(kDemo + "/DATA00"));
  EXPECT_FALSE(fs::exists(copy + "tamrik.exe"));
  EXPECT_FALSE(fs::exists(instdir() + "GAME.partial"));
  EXPECT_EQ(Setting(kMediumKey), Iso());

  // The launcher names the copy, the medium no longer needed.
  headless::ScriptedDialogs dialogs;
  RecordingStarter starter;
  Installer launcher(dialogs, starter, std::nullopt, engine());
  launcher.SetMountTable([] { return std::vector<Volume>{}; });
  ASSERT_TRUE(launcher.StartGame());
  EXPECT_EQ(Setting("DatPath"), copy);
  EXPECT_EQ(starter.started, std::vector<std::string>{instdir() + std::string(EngineFile())});

  // The copy (names in lower case) plays: the title shows with no error box.
  const QJsonObject s = PlayFor(copy, instdir(), 400, target_.path() / "state.json");
  EXPECT_EQ(s["cgname"].toString(), "TITLE");
  EXPECT_TRUE(s["dialogs"].toArray().isEmpty());
}

TEST_F(OriginalMedium, ACopyCancelledHalfWayLeavesNothing) {
  for (const std::string& medium : {Upper(), Iso()}) {
    SCOPED_TRACE(medium);
    dialogs_.shown.clear();
    Installer installer(dialogs_, starter_, Open(medium), engine());
    installer.SetCopyToDisk(true);
    std::uint64_t seen = 0;
    installer.SetCopyProgress([&seen](std::uint64_t done, std::uint64_t total) {
      seen = done;
      return done < total / 2;
    });
    EXPECT_EQ(Install(installer), Next::Stay);
    EXPECT_GT(seen, 0u);
    EXPECT_FALSE(installer.installed());
    EXPECT_FALSE(fs::exists(instdir())) << "the install folder was left behind";
    EXPECT_EQ(Setting("ExePath"), "x");
    EXPECT_EQ(Setting(kMediumKey), "x");
    EXPECT_EQ(DialogTexts().back(), std::string(kCopyCancelled));
  }
}

TEST_F(OriginalMedium, ACopyThatFailsLeavesNothingAndSaysWhy) {
  // A file of the medium disappears while the copy runs (a disc taken out, say).
  test::TempDir disc;
  fs::copy(Upper(), disc.path(), fs::copy_options::recursive);
  Installer installer(dialogs_, starter_, Open(disc.str()), engine());
  installer.SetCopyToDisk(true);
  const std::string vanishing = disc.str() + "TAMRIK/SOUND";
  installer.SetCopyProgress([&vanishing](std::uint64_t, std::uint64_t) {
    fs::remove_all(vanishing);
    return true;
  });
  EXPECT_EQ(Install(installer), Next::Stay);
  EXPECT_FALSE(installer.installed());
  EXPECT_FALSE(fs::exists(instdir()));
  EXPECT_EQ(Setting("ExePath"), "x");
  const std::string text = DialogTexts().back();
  EXPECT_EQ(text.rfind(std::string(kCopyFailed) + "\n" + vanishing, 0), 0u) << text;
}

TEST_F(OriginalMedium, ACopyIntoAFolderThatCannotBeMadeEndsAndRecordsNothing) {
  Installer installer(dialogs_, starter_, Open(Iso()), engine());
  dialogs_.QueueAnswer(DialogButton::OK);
  installer.UpdateFreeSpace(target_.str());
  EXPECT_EQ(installer.Button1Click(target_.str() + "no/such/folder"), Next::End);
  EXPECT_EQ(DialogTexts().back(), std::string(kCannotWrite));
  EXPECT_FALSE(fs::exists(target_.str() + "no"));
  EXPECT_EQ(Setting("ExePath"), "x");
}

// A tmpfs of 2 MB mounted for the test's length (mounting needs root, as CI has).
class SmallVolume {
 public:
  SmallVolume() {
    mounted_ =
        std::system(("mount -t tmpfs -o size=2m tmpfs '" + dir_.str() + "' 2>/dev/null").c_str()) ==
        0;
  }
  ~SmallVolume() {
    if (!mounted_) return;
    // An unmount that fails leaves only the test's folder behind: nothing to report.
    [[maybe_unused]] const int status = std::system(("umount '" + dir_.str() + "'").c_str());
  }
  bool mounted() const { return mounted_; }
  std::string str() const { return dir_.str(); }

 private:
  test::TempDir dir_;
  bool mounted_ = false;
};

TEST_F(OriginalMedium, TooLittleSpaceForTheCopyIsRefusedBeforeAnythingIsWritten) {
  SmallVolume small;
  if (!small.mounted()) GTEST_SKIP() << "no permission to mount a small volume";
  Installer installer(dialogs_, starter_, Open(Upper()), engine());
  installer.SetCopyToDisk(true);
  // Room for the slot files and the engine, not for the game.
  // (A folder below the volume's root, so that no search for mounted media finds the result.)
  const std::string chosen = small.str() + "games";
  fs::create_directory(chosen);
  dialogs_.QueueAnswer(DialogButton::OK);
  installer.UpdateFreeSpace(small.str());
  EXPECT_GT(installer.freemb(), 0);
  EXPECT_EQ(installer.Button1Click(chosen), Next::End);
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{std::string(kNoSpace)});
  EXPECT_FALSE(fs::exists(chosen + "/TAMRIK"));
  // Without the copy the same volume takes the installation.
  installer.SetCopyToDisk(false);
  dialogs_.QueueAnswer(DialogButton::OK);
  dialogs_.QueueAnswer(DialogButton::No);
  EXPECT_EQ(installer.Button1Click(chosen), Next::End);
  EXPECT_TRUE(installer.installed());
}

TEST_F(OriginalMedium, ReinstallingKeepsTheSavedGamesAndSaysSo) {
  fs::create_directories(instdir());
  test::WriteFile(instdir() + "DATA01", Slot(11));          // a saved game
  test::WriteFile(instdir() + "DATA04", Slot(44));          // another
  test::WriteFile(instdir() + "DATA02", Bytes(500, 0x11));  // cut short
  Bytes unsigned_slot = Slot(33);
  unsigned_slot[0] = 'X';
  test::WriteFile(instdir() + "DATA03", unsigned_slot);  // no signature
  Installer installer(dialogs_, starter_, Open(Upper()), engine());
  ASSERT_EQ(Install(installer), Next::End);
  const Bytes startup = test::ReadFile(kDemo + "/DATA00");
  EXPECT_EQ(test::ReadFile(instdir() + "DATA01"), Slot(11));
  EXPECT_EQ(test::ReadFile(instdir() + "DATA04"), Slot(44));
  for (const char* fresh : {"DATA00", "DATA02", "DATA03", "DATA05", "DATA06", "DATAFF"}) {
    EXPECT_EQ(test::ReadFile(instdir() + fresh), startup) << fresh;
  }
  EXPECT_EQ(DialogTexts().back(),
            "インストールは正常に終了しました。\nセーブデータはそのまま残してあります。\n"
            "すぐに『TAMRIK』を起動しますか？");
}

TEST_F(OriginalMedium, AReinstallOverSixSavedSlotsKeepsEveryOne) {
  fs::create_directories(instdir());
  for (std::uint8_t n = 1; n <= 6; ++n) {
    test::WriteFile(instdir() + "DATA0" + std::to_string(n), Slot(n));
  }
  Installer installer(dialogs_, starter_, Open(Upper()), engine());
  ASSERT_EQ(Install(installer), Next::End);
  for (std::uint8_t n = 1; n <= 6; ++n) {
    EXPECT_EQ(test::ReadFile(instdir() + "DATA0" + std::to_string(n)), Slot(n)) << int{n};
  }
  EXPECT_NE(DialogTexts().back().find(kSavesKept), std::string::npos);
}

TEST_F(OriginalMedium, TheLauncherFollowsAMediumThatMovedAndAsksForOneThatIsGone) {
  test::TempDir volumes;
  const std::string first = volumes.str() + "sr0/", second = volumes.str() + "sr1/";
  fs::create_directories(first);
  fs::copy(Upper(), first, fs::copy_options::recursive);
  {
    Installer installer(dialogs_, starter_, Open(first), engine());
    installer.SetCopyToDisk(false);
    ASSERT_EQ(Install(installer), Next::End);
  }
  EXPECT_EQ(Setting(kMediumKey), first + "TAMRIK/");

  // Started from the desktop (no medium beside it): the recorded place while it holds the game.
  std::vector<Volume> mounts = {{"/dev/sda1", "/", "ext4"}, {"/dev/sr0", first, "iso9660"}};
  const auto launch = [&mounts, this](RecordingStarter& starter) {
    Installer launcher(dialogs_, starter, std::nullopt, engine());
    launcher.SetMountTable([&mounts] { return mounts; });
    return launcher.StartGame();
  };
  RecordingStarter one, two, three;
  ASSERT_TRUE(launch(one));
  EXPECT_EQ(Setting("DatPath"), first + "TAMRIK/");
  EXPECT_EQ(one.started.size(), 1u);

  // The disc comes back at another mount point: found there, and recorded.
  fs::create_directories(second);
  fs::rename(first + "TAMRIK", second + "TAMRIK");
  mounts = {{"/dev/sda1", "/", "ext4"}, {"/dev/sr0", second, "iso9660"}};
  ASSERT_TRUE(launch(two));
  EXPECT_EQ(Setting("DatPath"), second + "TAMRIK/");
  EXPECT_EQ(Setting(kMediumKey), second + "TAMRIK/");
  EXPECT_EQ(two.started.size(), 1u);

  // No disc at all: the player is asked for it and no game is started.
  dialogs_.shown.clear();
  mounts = {{"/dev/sda1", "/", "ext4"}};
  fs::remove_all(second + "TAMRIK");
  ASSERT_TRUE(launch(three));
  EXPECT_TRUE(three.started.empty());
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{std::string(kInsertDisc)});
  EXPECT_EQ(Setting("DatPath"), second + "TAMRIK/");  // left as it was
}

std::string Text(const fs::path& file) {
  const Bytes b = test::ReadFile(file);
  return std::string(b.begin(), b.end());
}

// A copy of the upper-case medium under root: the bundled demo title (its mark added), or
// another game (another start-up slot). Returns the copy's root.
std::string CopyMedium(const std::string& from, const fs::path& root, bool demo, bool other) {
  fs::create_directories(root);
  fs::copy(from, root, fs::copy_options::recursive);
  if (demo) test::WriteText(root / "TAMRIK" / std::string(kDemoMarker), "demo\n");
  if (other) {
    Bytes slot = test::ReadFile(root / "TAMRIK" / "DATA00");
    slot[700] ^= 0xff;
    test::WriteFile(root / "TAMRIK" / "DATA00", slot);
  }
  return root.string() + "/";
}

TEST_F(OriginalMedium, TheDemoAndThePlayersGameKeepInstallationsOfTheirOwn) {
  const std::string demo = CopyMedium(Upper(), target_.path() / "demo-medium", true, false);
  const std::string demo_windir = windir_.str() + "tamrik-demo/";
  const auto demo_setting = [&demo_windir](std::string_view key) {
    return ReadProfileString(demo_windir + "MORVANE.INI", "TAMRIK", key, "x");
  };
  // The player installs their own game from a folder, played in place.
  {
    Installer installer(dialogs_, starter_, Open(Upper()), engine());
    EXPECT_FALSE(installer.installation().demo);
    installer.SetCopyToDisk(false);
    ASSERT_EQ(Install(installer), Next::End);
  }
  test::WriteFile(instdir() + "DATA02", Slot(22));  // the player saves
  const std::string player_ini = Text(windir_.path() / "MORVANE.INI");

  // The setup beside the demo: the demo goes to an installation of its own.
  Medium beside = Open(demo);
  beside.origin = MediumOrigin::BesideProgram;
  {
    RecordingStarter starter;
    Installer installer(dialogs_, starter, beside, engine());
    EXPECT_TRUE(installer.installation().demo);
    EXPECT_FALSE(installer.StartGame());  // not installed yet: the form shows
    dialogs_.QueueAnswer(DialogButton::OK);
    dialogs_.QueueAnswer(DialogButton::Yes);  // and start it
    installer.UpdateFreeSpace(target_.str());
    fs::create_directories(target_.str() + "demo-home");
    ASSERT_EQ(installer.Button1Click(target_.str() + "demo-home"), Next::End);
    EXPECT_EQ(starter.started, std::vector<std::string>{target_.str() + "demo-home/TAMRIK/" +
                                                        std::string(EngineFile())});
    EXPECT_EQ(starter.folders, std::vector<std::string>{demo_windir});
  }
  EXPECT_EQ(demo_setting("DatPath"), demo + "TAMRIK/");
  EXPECT_EQ(Text(windir_.path() / "MORVANE.INI"), player_ini);
  EXPECT_EQ(test::ReadFile(instdir() + "DATA02"), Slot(22));

  // The package's entry finds only the installed demo title: the player's game plays.
  Medium installed_demo = Open(demo);
  installed_demo.origin = MediumOrigin::InstalledDemo;
  RecordingStarter starter;
  Installer launcher(dialogs_, starter, installed_demo, engine());
  launcher.SetMountTable([] { return std::vector<Volume>{}; });
  ASSERT_TRUE(launcher.StartGame());
  EXPECT_EQ(starter.started, std::vector<std::string>{instdir() + std::string(EngineFile())});
  EXPECT_EQ(starter.folders, std::vector<std::string>{windir_.str()});
  EXPECT_EQ(Setting("DatPath"), Upper() + "TAMRIK/");
  EXPECT_EQ(demo_setting("DatPath"), demo + "TAMRIK/");

  // The player's disc gone: the disc is asked for; the installed demo is no other game.
  fs::rename(Upper() + "TAMRIK", target_.str() + "away");
  dialogs_.shown.clear();
  RecordingStarter none;
  Installer again(dialogs_, none, installed_demo, engine());
  again.SetMountTable([] { return std::vector<Volume>{}; });
  EXPECT_TRUE(again.StartGame());
  fs::rename(target_.str() + "away", Upper() + "TAMRIK");
  EXPECT_TRUE(none.started.empty());
  EXPECT_EQ(DialogTexts(), std::vector<std::string>{std::string(kInsertDisc)});
}

TEST_F(OriginalMedium, TheLauncherNeverPlaysAnotherGamesData) {
  const std::string other = CopyMedium(Upper(), target_.path() / "other", false, true);
  test::TempDir volumes;
  const std::string disc = CopyMedium(Upper(), volumes.path() / "sr0", false, false);
  {
    Installer installer(dialogs_, starter_, Open(Upper()), engine());
    installer.SetCopyToDisk(false);
    ASSERT_EQ(Install(installer), Next::End);
  }
  fs::rename(Upper() + "TAMRIK", target_.str() + "moved");  // the recorded medium is gone
  struct Case {
    const char* what;
    std::vector<Volume> mounts;
    std::string started_with;  // "" = nothing started
    std::string_view told;
  };
  const std::vector<Case> cases = {
      {"only another game", {}, "", kOtherGame},
      {"the installed game on a disc too", {{"/dev/sr0", disc, "iso9660"}}, disc + "TAMRIK/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs_.shown.clear();
    Medium given = Open(other);
    given.origin = MediumOrigin::BesideProgram;
    RecordingStarter starter;
    Installer launcher(dialogs_, starter, given, engine());
    launcher.SetMountTable([&c] { return c.mounts; });
    ASSERT_TRUE(launcher.StartGame());
    EXPECT_EQ(starter.started.empty(), c.started_with.empty());
    if (!c.started_with.empty()) {
      EXPECT_EQ(Setting("DatPath"), c.started_with);
    }
    EXPECT_EQ(DialogTexts(), c.told.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{std::string(c.told)});
  }
  fs::rename(target_.str() + "moved", Upper() + "TAMRIK");
}

TEST_F(OriginalMedium, SavesOfAnotherGameAreMovedAsideNeverKept) {
  const std::string demo = CopyMedium(Upper(), target_.path() / "demo-medium", true, false);
  // An installation from before games were recorded: the demo, in the player's settings.
  fs::create_directories(instdir());
  WriteProfileString(windir_.str() + "MORVANE.INI", "TAMRIK", "ExePath", instdir());
  WriteProfileString(windir_.str() + "MORVANE.INI", "TAMRIK", kMediumKey, demo + "TAMRIK/");
  test::WriteFile(instdir() + "DATA01", Slot(11));
  test::WriteFile(instdir() + "DATA05", Slot(55));
  fs::create_directories(instdir() + "SAVES-demo");  // a name already taken

  dialogs_.shown.clear();
  Installer installer(dialogs_, starter_, Open(Upper()), engine());
  ASSERT_EQ(Install(installer), Next::End);
  const std::string aside = instdir() + "SAVES-demo-2/";
  EXPECT_EQ(test::ReadFile(aside + "DATA01"), Slot(11));
  EXPECT_EQ(test::ReadFile(aside + "DATA05"), Slot(55));
  const Bytes startup = test::ReadFile(kDemo + "/DATA00");
  for (const char* fresh : {"DATA01", "DATA02", "DATA05", "DATA06"}) {
    EXPECT_EQ(test::ReadFile(instdir() + fresh), startup) << fresh;
  }
  EXPECT_EQ(DialogTexts().back(), "インストールは正常に終了しました。\n" +
                                      std::string(kSavesMovedAside) + "\n" + aside +
                                      "\nすぐに『TAMRIK』を起動しますか？");
  EXPECT_EQ(RecordedGame(instdir()), installer.game());

  // Installed again for the same game: its own saves stay.
  test::WriteFile(instdir() + "DATA03", Slot(33));
  Installer again(dialogs_, starter_, Open(Upper()), engine());
  ASSERT_EQ(Install(again), Next::End);
  EXPECT_EQ(test::ReadFile(instdir() + "DATA03"), Slot(33));
  EXPECT_FALSE(fs::exists(instdir() + "SAVES-demo-3"));
}

TEST_F(OriginalMedium, OneGameHasOneFingerprintInEveryForm) {
  const std::optional<GameId> game = IdentifyGame(Open(Upper()));
  ASSERT_TRUE(game);
  EXPECT_FALSE(game->demo);
  // The folder as disc mounts often show it (all in lower case), and the disc image.
  EXPECT_EQ(IdentifyGame(Open(LowerCase())), game);
  EXPECT_EQ(IdentifyGame(Open(Iso())), game);
  // Another start-up slot, or a scenario file of another size: another game.
  const std::string other_slot = CopyMedium(Upper(), target_.path() / "slot", false, true);
  const std::string other_scenario = CopyMedium(Upper(), target_.path() / "snx", false, false);
  const fs::path scenario = fs::directory_iterator(other_scenario + "TAMRIK/SNX")->path();
  Bytes longer = test::ReadFile(scenario);
  longer.push_back(0);
  test::WriteFile(scenario, longer);
  for (const std::string& other : {other_slot, other_scenario}) {
    EXPECT_NE(IdentifyGame(Open(other)), game) << other;
  }
}

TEST_F(OriginalMedium, AnInstallationThatRecordedNoGamePlaysOnlyAMediumOfItsKind) {
  const std::string demo = CopyMedium(Upper(), target_.path() / "demo-medium", true, false);
  // The player's installation from before games were recorded, with no medium recorded.
  test::WriteFile(instdir() + std::string(EngineFile()), our_engine_);
  WriteProfileString(windir_.str() + "MORVANE.INI", "TAMRIK", "ExePath", instdir());
  struct Case {
    const char* what;
    std::string volume;  // the only medium found
    bool plays;
  };
  for (const Case& c : {Case{"the demo title", demo, false}, Case{"a game", Upper(), true}}) {
    SCOPED_TRACE(c.what);
    dialogs_.shown.clear();
    RecordingStarter starter;
    Installer launcher(dialogs_, starter, std::nullopt, engine());
    launcher.SetMountTable([&c] { return std::vector<Volume>{{"/dev/sr0", c.volume, "iso9660"}}; });
    ASSERT_TRUE(launcher.StartGame());
    EXPECT_EQ(starter.started.size(), c.plays ? 1u : 0u);
    EXPECT_EQ(DialogTexts(), c.plays ? std::vector<std::string>{}
                                     : std::vector<std::string>{std::string(kOtherGame)});
    // Only the medium it plays becomes the installation's game and medium.
    EXPECT_EQ(RecordedGame(instdir()),
              c.plays ? IdentifyGame(Open(c.volume)) : std::optional<GameId>());
    EXPECT_EQ(Setting(kMediumKey), c.plays ? c.volume + "TAMRIK/" : "x");
  }
}

// A slot file that an installation made: a copy of a start-up slot, variable 0 not 0.
Bytes Fresh(std::uint8_t mark) {
  Bytes b = Slot(mark);
  b[64] = 1;
  return b;
}

TEST_F(OriginalMedium, TheFinalQuestionSaysOneThingAboutTheSaves) {
  const GameId another{"0123456789abcdef", false};
  struct Case {
    const char* what;
    bool another_game;       // the install folder records another game
    bool saved;              // DATA01 holds a saved game; the other slots are fresh
    std::string saves_line;  // "" = none
  };
  const std::vector<Case> cases = {
      {"another game's saves moved aside", true, true,
       std::string(kSavesMovedAside) + "\n" + instdir() + "SAVES-game-01234567/"},
      {"another game's slots without saves", true, false, ""},
      {"this game's saves kept", false, true, std::string(kSavesKept)},
      {"this game's slots without saves", false, false, ""},
  };
  const Bytes startup = test::ReadFile(kDemo + "/DATA00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(instdir());
    fs::create_directories(instdir());
    const auto slot = [&c](std::uint8_t n) { return n == 1 && c.saved ? Slot(n) : Fresh(n); };
    for (std::uint8_t n = 1; n <= 6; ++n) {
      test::WriteFile(instdir() + "DATA0" + std::to_string(n), slot(n));
    }
    ASSERT_TRUE(RecordGame(instdir(), c.another_game ? another : *IdentifyGame(Open(Upper()))));
    dialogs_.shown.clear();
    Installer installer(dialogs_, starter_, Open(Upper()), engine());
    ASSERT_EQ(Install(installer), Next::End);
    EXPECT_EQ(DialogTexts().back(), "インストールは正常に終了しました。\n" +
                                        (c.saves_line.empty() ? "" : c.saves_line + "\n") +
                                        "すぐに『TAMRIK』を起動しますか？");
    // Another game's slots all become this game's fresh ones; this game's stay.
    for (std::uint8_t n = 1; n <= 6; ++n) {
      EXPECT_EQ(test::ReadFile(instdir() + "DATA0" + std::to_string(n)),
                c.another_game ? startup : slot(n))
          << int{n};
    }
  }
}

TEST_F(OriginalMedium, TheScriptedInstallWorksFromAnImageAndTellsWhatAMediumHolds) {
  const std::string setup = TAMRIK_MEDIUM_SETUP;
  const std::string env = "TAMRIK_WINDIR='" + windir_.str() + "' ";
  const std::string info = target_.str() + "info.txt";
  ASSERT_EQ(
      std::system((env + "'" + setup + "' --medium-info '" + Iso() + "' >'" + info + "'").c_str()),
      0);
  const Bytes out = test::ReadFile(info);
  const std::string text(out.begin(), out.end());
  EXPECT_NE(text.find("kind: disc image"), std::string::npos) << text;
  EXPECT_NE(text.find("game folder: " + Iso() + ":tamrik/"), std::string::npos) << text;
  EXPECT_NE(text.find("original engine: yes"), std::string::npos) << text;

  const std::string dir = target_.str() + "home/x";
  ASSERT_EQ(
      std::system((env + "'" + setup + "' --install '" + dir + "' '" + Iso() + "' >/dev/null 2>&1")
                      .c_str()),
      0);
  EXPECT_EQ(Setting("ExePath"), dir + "/TAMRIK/");
  EXPECT_TRUE(fs::is_regular_file(dir + "/TAMRIK/GAME/cg/title.bmp"));
  EXPECT_TRUE(fs::is_regular_file(dir + "/TAMRIK/" + std::string(EngineFile())));
  // The same medium named again: the command says where it is installed, and installs it.
  const std::string told = target_.str() + "again.txt";
  ASSERT_EQ(std::system((env + "'" + setup + "' --install '" + dir + "' '" + Iso() + "' 2>'" +
                         told + "' >/dev/null")
                            .c_str()),
            0);
  EXPECT_NE(Text(told).find(std::string(kNamedSameGame) + "\n" + dir + "/TAMRIK/\n" +
                            std::string(kNamedInstallingNow)),
            std::string::npos)
      << Text(told);
  // A failure gives a non-zero status: a medium that holds no game.
  EXPECT_NE(std::system((env + "'" + setup + "' --install '" + dir + "2' '" + target_.str() +
                         "' >/dev/null 2>&1")
                            .c_str()),
            0);
}

}  // namespace
}  // namespace tamrik::setup
