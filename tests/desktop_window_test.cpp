/*
 * Checks how the engine behaves in a desktop window: where the picture lies, how the mouse maps
 * onto it, and what survives a change of size. The fixture starts a small game in a 1000x700
 * client area, and its tests resize in two steps, the window first and then ScreenResized, before
 * they read Disp, the panels or the script state. The remaining tests need no running game: they
 * work on temporary folders and on environment variables, which ScopedEnv puts back afterwards.
 */
#include <QDateTime>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/graphics/display.h"
#include "engine/shell/tick.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/window_mode.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

class DesktopWindow : public test::EngineTest {
 protected:
  DesktopWindow() : EngineTest(1000, 700) {}
  void PrepareGame() override { game_.ScenarioSource("INIT", "set 9, 1234\nclick"); }
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function, so the macro is needed to
    // stop here before h_ is used.
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    h_->Tick();
  }
};

TEST_F(DesktopWindow, AnOddClientAreaCentresDispAndMapsTheMouse) {
  // The 640x480 picture leaves (1000 - 640) / 2 = 180 columns and (700 - 480) / 2 = 110 rows
  // before it.
  EXPECT_EQ(e().gfx.Disp.Left, 180);
  EXPECT_EQ(e().gfx.Disp.Top, 110);
  MapMouse(e(), 180 + 33, 110 + 44);
  EXPECT_EQ(e().shell.msx, 33);
  EXPECT_EQ(e().shell.msy, 44);
}

TEST_F(DesktopWindow, AResizeKeepsTheScaleAndThePanelsInside) {
  e().controls["ResoSpin"].value = 150;
  ResoSpinChange(e());
  Control& panel = e().controls["ConfigPanel"];
  // Moves the panel's top left corner to 900,600, which is inside 1000x700 but outside the 701x523
  // that follows.
  panel.bounds = panel.bounds.Offset(900 - panel.bounds.Left, 600 - panel.bounds.Top);
  panel.visible = true;

  h_->window.Resize(701, 523);
  ScreenResized(e());

  EXPECT_EQ(e().gfx.screen.Width(), 701);
  EXPECT_EQ(e().gfx.Disp.Width, 960);
  // The picture is wider than the window, so Left is negative: -259 / 2 truncates to -129.
  EXPECT_EQ(e().gfx.Disp.Left, (701 - 960) / 2);
  EXPECT_EQ(panel.bounds.Right, 701);
  EXPECT_EQ(panel.bounds.Bottom, 523);
  MapMouse(e(), e().gfx.Disp.Left + 959, e().gfx.Disp.Top);
  // At 150 % the last of the 960 columns maps to 637, not to the canvas's last column, 639.
  EXPECT_EQ(e().shell.msx, 637);
}

TEST_F(DesktopWindow, SwitchingModesKeepsTheGameState) {
  const auto inx = e().script.inx;
  h_->window.Resize(1920, 1080);  // back to full screen
  ScreenResized(e());
  EXPECT_EQ(e().script.work[9], 1234);
  EXPECT_EQ(e().script.inx, inx);
  EXPECT_NE(e().shell.MainProc, nullptr);
  EXPECT_EQ(e().gfx.Disp.Left, (1920 - 640) / 2);
  EXPECT_EQ(e().gfx.screen.Pixel(5, 5), Rgb(0, 64, 0) & 0xFFFFFF);  // the wallpaper fills it
}

TEST(Screenshot, WritesTheFrontSurfaceUnderAFreshName) {
  test::TempDir dir;
  Surface img(640, 480, kBlack);
  img.SetPixel(10, 20, Rgb(1, 2, 3));
  const QDateTime when(QDate(2026, 12, 15), QTime(13, 5, 9));
  const std::string first = qt::ScreenshotPath(dir.path().string(), when);
  EXPECT_EQ(first, dir.path().string() + "/tamrik-20261215-130509.png");
  ASSERT_TRUE(qt::SavePng(img, first));
  // The first file now exists, so the same second yields a numbered name and the earlier picture
  // is not overwritten.
  EXPECT_EQ(qt::ScreenshotPath(dir.path().string(), when),
            dir.path().string() + "/tamrik-20261215-130509-2.png");
  const QImage back(QString::fromStdString(first));
  ASSERT_EQ(back.width(), 640);
  EXPECT_EQ(back.pixel(10, 20) & 0xFFFFFF, Rgb(1, 2, 3) & 0xFFFFFF);
}

// Sets an environment variable for the test's length.
class ScopedEnv {
 public:
  // An empty value removes the variable instead of setting it to an empty string.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // Copies the old text, because the pointer from getenv may not outlive the change made below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor removes it again.
  std::optional<std::string> old_;
};

// The desktop window takes its mode and size from the engine's options, read by their one
// reader: a size the options refuse is no size for the window either.
TEST(DesktopWindowMode, IsTheWindowPartOfTheEngineOptions) {
  test::TempDir dir;
  const ScopedEnv windir("TAMRIK_WINDIR", dir.path().string());
  test::WriteText(dir.str() + "tamrik.ini", "[Window]\nMode=window\nWidth=900px\nHeight=700\n");
  const qt::WindowMode mode = qt::LoadWindowMode();
  EXPECT_TRUE(mode.windowed);
  EXPECT_EQ(mode.width, 0);  // the first window then holds the picture
  EXPECT_EQ(mode.height, 700);
  EngineOptions options;
  options.music_volume = 30;
  const EngineOptions with = qt::WithWindowMode(options, {true, 1001, 777});
  // Only the window's part is replaced; the other options pass through.
  EXPECT_EQ(with.music_volume, 30);
  EXPECT_EQ(qt::WindowModeOf(with).width, 1001);
  EXPECT_EQ(qt::WindowModeOf(with).height, 777);
  // In the fit modes the picture follows the window: only the panels' room is the least.
  EXPECT_EQ(qt::SmallestClient({960, 720}, DisplayMode::Fit), QSize(640, 480));
  EXPECT_EQ(qt::SmallestClient({960, 720}, DisplayMode::Original), QSize(960, 720));
}

TEST(Screenshot, GoesToThePicturesFolderThatTheDesktopNamesElseHome) {
  test::TempDir home;
  const std::string config = home.str() + "config";
  std::filesystem::create_directories(config);
  test::WriteText(config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  const ScopedEnv set_home("HOME", home.path().string());
  const ScopedEnv set_config("XDG_CONFIG_HOME", config);
  const ScopedEnv no_override("XDG_PICTURES_DIR", "");

  EXPECT_EQ(qt::PicturesFolder(), home.path().string());  // named, but not there
  std::filesystem::create_directory(home.path() / "Bilder");
  EXPECT_EQ(qt::PicturesFolder(), (home.path() / "Bilder").string());
  // This second scope on the same variable is destroyed first and unsets it; then no_override
  // restores the value from before the test.
  const ScopedEnv override_dir("XDG_PICTURES_DIR", home.str() + "shots");
  EXPECT_EQ(qt::PicturesFolder(), home.str() + "shots");
}

}  // namespace
}  // namespace tamrik
