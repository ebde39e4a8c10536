// The installer's form on its real widgets: a medium the player names is offered for
// installation, never started in its place, and the copy's progress window is gone once the
// copy ends, however it ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/profile.h"
#include "setup/installer.h"
#include "setup/main_form.h"
#include "support/fixtures.h"

namespace tamrik::setup {
namespace {
namespace fs = std::filesystem;
using test::Bytes;

// Whether a copy's progress window is on screen.
bool ProgressOnScreen() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<QProgressDialog*>(window) && window->isVisible()) return true;
  }
  return false;
}

// Answers as a player who installs and does not start the game yet, and notes for each box
// whether the progress window was still on screen behind it.
class WatchingDialogs final : public Dialogs {
 public:
  DialogButton Show(DialogKind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override {
    shown.push_back({std::string(utf8_text), ProgressOnScreen()});
    for (DialogButton wanted : {DialogButton::OK, DialogButton::No}) {
      if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) return wanted;
    }
    return *buttons.begin();
  }
  struct Shown {
    std::string text;
    bool progress_on_screen;
  };
  std::vector<Shown> shown;
};

class RecordingStarter final : public ProcessStarter {
 public:
  bool Start(const std::string& program, const std::string&) override {
    started.push_back(program);
    return true;
  }
  std::vector<std::string> started;
};

// A slot file with the signature and a mark byte.
Bytes Slot(std::uint8_t mark) {
  Bytes b(1088, 0);
  std::copy_n("Morvane", 8, b.begin());
  b[600] = mark;
  return b;
}

// A game folder of a few files to copy (in this order: A.DAT, DATA00, SUB/B.DAT, Z.DAT), the
// engine to install, and settings and data folders of the test's own.
class SetupForm : public testing::Test {
 protected:
  SetupForm() {
    for (const char* name : {"TAMRIK_WINDIR", "XDG_DATA_HOME"}) {
      if (const char* old = std::getenv(name)) saved_env_.emplace_back(name, old);
    }
    setenv("TAMRIK_WINDIR", windir_.str().c_str(), 1);
    setenv("XDG_DATA_HOME", data_home_.str().c_str(), 1);
    MakeGame(game_.str(), 1);
    test::WriteFile(bin_.path() / std::string(EngineFile()), Bytes{0x7f, 'E', 'L', 'F'});
  }
  ~SetupForm() override {
    unsetenv("TAMRIK_WINDIR");
    unsetenv("XDG_DATA_HOME");
    for (const auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
  }
  static void MakeGame(const std::string& root, std::uint8_t mark) {
    test::WriteFile(root + "TAMRIK/DATA00", Slot(mark));
    for (const char* file : {"A.DAT", "SUB/B.DAT", "Z.DAT"}) {
      test::WriteFile(root + "TAMRIK/" + file, Bytes(100000, mark));
    }
  }
  static Medium Open(const std::string& path, MediumOrigin origin) {
    std::string error;
    auto medium = OpenMedium(path, origin, &error);
    EXPECT_TRUE(medium) << error;
    return medium.value_or(Medium{});
  }
  std::string engine() const { return bin_.str() + std::string(EngineFile()); }

  test::TempDir windir_, data_home_, bin_, game_, target_;

 private:
  std::vector<std::pair<std::string, std::string>> saved_env_;
};

TEST_F(SetupForm, TheProgressWindowIsGoneWhenTheCopyEndsHoweverItEnds) {
  enum class End { Done, Cancelled, Failed };
  struct Case {
    const char* what;
    End end;
    std::string last_words;  // the beginning of the last box shown
  };
  for (const Case& c : {Case{"done", End::Done, std::string(kFinished)},
                        Case{"cancelled", End::Cancelled, std::string(kCopyCancelled)},
                        Case{"failed", End::Failed, std::string(kCopyFailed)}}) {
    SCOPED_TRACE(c.what);
    MakeGame(game_.str(), 1);  // whole again
    WatchingDialogs dialogs;
    RecordingStarter starter;
    Installer installer(dialogs, starter, Open(game_.str(), MediumOrigin::BesideProgram), engine());
    installer.SetCopyToDisk(true);
    TForm1 form(installer);
    const fs::path chosen = target_.path() / c.what;
    fs::create_directories(chosen);
    form.SetDirectory(chosen.string());
    form.UpdateFreeSpace();
    form.show();
    // Runs while the progress window turns the event loop after the copy's first file.
    bool progress_seen = false;
    QTimer::singleShot(0, &form, [&] {
      progress_seen = ProgressOnScreen();
      auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("CopyProgress"));
      if (c.end == End::Cancelled && progress) progress->cancel();
      if (c.end == End::Failed) fs::remove(game_.str() + "TAMRIK/Z.DAT");  // the disc is out
    });
    form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    EXPECT_TRUE(progress_seen);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text.rfind(c.last_words, 0), 0u) << dialogs.shown.back().text;
    EXPECT_FALSE(dialogs.shown.back().progress_on_screen);
    EXPECT_FALSE(ProgressOnScreen());
    EXPECT_EQ(installer.installed(), c.end == End::Done);
  }
}

TEST_F(SetupForm, ANamedMediumIsOfferedForInstallationNeverStartedInItsPlace) {
  // An older installation made from the demo title, which recorded its medium and no game.
  test::TempDir demo;
  MakeGame(demo.str(), 2);
  test::WriteText(demo.path() / "TAMRIK" / std::string(kDemoMarker), "demo\n");
  const std::string instdir = target_.str() + "TAMRIK/";
  const std::string settings = windir_.str() + "MORVANE.INI";
  test::WriteFile(instdir + std::string(EngineFile()), Bytes{1});
  const auto record = [&](std::string_view key, const std::string& value) {
    ASSERT_TRUE(WriteProfileString(settings, "TAMRIK", key, value));
  };
  record("ExePath", instdir);
  record(kMediumKey, demo.str() + "TAMRIK/");
  struct Case {
    const char* what;
    std::function<void()> installed;  // changes the installation for the case
    std::string_view told;            // "" = nothing
  };
  const std::vector<Case> cases = {
      {"the demo, recorded by its medium", [] {}, kNamedOtherGame},
      {"one that recorded nothing, its medium gone",
       [&] { record(kMediumKey, target_.str() + "gone/"); }, kNamedBesideInstalled},
      {"the named game itself",
       [&] {
         ASSERT_TRUE(RecordGame(instdir, *IdentifyGame(Open(game_.str(), MediumOrigin::Chosen))));
       },
       kNamedSameGame},
      {"nothing", [&] { record("ExePath", "x"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.installed();
    WatchingDialogs dialogs;
    RecordingStarter starter;
    Installer installer(dialogs, starter, Open(game_.str(), MediumOrigin::CommandLine), engine());
    TForm1 form(installer);
    EXPECT_FALSE(form.StartGame());
    EXPECT_TRUE(starter.started.empty());
    form.show();
    QApplication::processEvents();  // the form speaks once it is on screen
    if (c.told.empty()) {
      EXPECT_TRUE(dialogs.shown.empty());
      continue;
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.front().text,
              std::string(c.told) + "\n" + instdir + "\n" + std::string(kNamedInstallOnForm));
  }
}

}  // namespace
}  // namespace tamrik::setup
