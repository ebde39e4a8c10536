// The engine's own options: the options file, the display modes with their mouse
// mapping, the music volume, auto-advance and the backlog.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>

#include "engine/graphics/display.h"
#include "engine/graphics/reading_mark.h"
#include "engine/save/config_panel.h"
#include "engine/script/interpreter.h"
#include "engine/save/slots.h"
#include "engine/shell/options.h"
#include "engine/shell/tick.h"
#include "engine/text/choice.h"
#include "engine/text/message.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;

using test::SettingsFolderScope;

TEST(OptionsFile, KeepsEveryOptionAcrossARestartAndTheOtherLines) {
  SettingsFolderScope folder;
  const std::string file = OptionsFile();
  EXPECT_EQ(file, folder.path().string() + "/tamrik.ini");
  EXPECT_EQ(LoadOptions(file), EngineOptions{});  // no file: the defaults
  test::WriteText(file, "; the player's notes\n[Other]\nKey=1\n");
  EngineOptions o;
  o.display = DisplayMode::IntegerFit;
  o.smooth = true;
  o.music_volume = 35;
  o.auto_advance = true;
  o.auto_base_ms = 700;
  o.auto_char_ms = 0;
  o.windowed = true;
  o.window_width = 1001;
  o.window_height = 777;
  ASSERT_TRUE(SaveOptions(file, o));
  EXPECT_EQ(LoadOptions(file), o);
  const Bytes text = test::ReadFile(file);
  EXPECT_NE(std::string(text.begin(), text.end()).find("; the player's notes\n[Other]\nKey=1\n"),
            std::string::npos);
}

TEST(OptionsFile, AFreshHomeGetsItsSettingsFolderMade) {
  test::TempDir home;
  const std::string file = home.str() + ".config/tamrik.ini";  // no .config yet
  EngineOptions o;
  o.music_volume = 40;
  ASSERT_TRUE(SaveOptions(file, o));
  EXPECT_EQ(LoadOptions(file), o);
}

TEST(OptionsFile, ValuesOutOfRangeOrUnknownGiveTheDefaults) {
  test::TempDir dir;
  const std::string file = dir.str() + "tamrik.ini";
  test::WriteText(file,
                  "[Window]\nDisplay=huge\nScaling=blurry\nMode=1\nWidth=99999\nHeight=-5\n"
                  "[Sound]\nMusicVolume=101\n"
                  "[Reading]\nAutoAdvance=yes\nAutoBaseMs=12x\nAutoCharMs=-1\n");
  EXPECT_EQ(LoadOptions(file), EngineOptions{});
  test::WriteText(file, "[sound]\nmusicvolume=0\n[WINDOW]\ndisplay=fit\n");
  EXPECT_EQ(LoadOptions(file).music_volume, 0);
  EXPECT_EQ(LoadOptions(file).display, DisplayMode::Fit);
}

TEST(OptionsFile, TheWindowSizeIsAWholeNumberWithinItsLimits) {
  test::TempDir dir;
  const std::string file = dir.str() + "tamrik.ini";
  const struct {
    std::string value;
    int size;  // 0: none, the first desktop window holds the picture
  } cases[] = {{"900px", 0}, {"199", 0},     {"200", 200}, {"16384", 16384},
               {"16385", 0}, {" 900 ", 900}, {"+900", 0},  {"0x384", 0},
               {"900.5", 0}, {"-200", 0},    {"", 0},      {"0", 0}};
  for (const auto& c : cases) {
    test::WriteText(file, "[Window]\nMode=window\nWidth=" + c.value + "\nHeight=" + c.value + "\n");
    const EngineOptions o = LoadOptions(file);
    EXPECT_TRUE(o.windowed) << c.value;
    EXPECT_EQ(o.window_width, c.size) << c.value;
    EXPECT_EQ(o.window_height, c.size) << c.value;
  }
  test::WriteText(file, "[Window]\nWidth=1001\n");  // a key missing takes its default alone
  EXPECT_FALSE(LoadOptions(file).windowed);
  EXPECT_EQ(LoadOptions(file).window_width, 1001);
  EXPECT_EQ(LoadOptions(file).window_height, 0);
}

// The options are saved by one write of the whole file: one temporary file written and
// renamed over it, whatever the number of keys, keeping its other lines and line ends.
TEST(OptionsFile, ASaveIsOneWriteOfTheWholeFile) {
  test::TempDir dir;
  const std::string file = dir.str() + "tamrik.ini";
  test::WriteText(file,
                  "; notes\r\n[Window]\r\nMode=fullscreen\r\nExtra=kept\r\n[Other]\r\nKey=1\r\n");
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dir.str().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
  EngineOptions o;
  o.windowed = true;
  o.music_volume = 35;
  ASSERT_TRUE(SaveOptions(file, o));
  int closed_after_writing = 0, renamed_into_place = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
    for (const char* at = events; at < events + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      closed_after_writing += (event->mask & IN_CLOSE_WRITE) != 0;
      if ((event->mask & IN_MOVED_TO) && event->len && std::string(event->name) == "tamrik.ini") {
        ++renamed_into_place;
      }
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ(closed_after_writing, 1);
  EXPECT_EQ(renamed_into_place, 1);
  const Bytes text = test::ReadFile(file);
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "; notes\r\n[Window]\r\nMode=window\r\nExtra=kept\r\nWidth=0\r\nHeight=0\r\n"
            "Display=original\r\nScaling=nearest\r\n[Other]\r\nKey=1\r\n"
            "[Sound]\r\nMusicVolume=35\r\n"
            "[Reading]\r\nAutoAdvance=off\r\nAutoBaseMs=1500\r\nAutoCharMs=60\r\n");
  EXPECT_EQ(LoadOptions(file), o);
}

TEST(OptionsFile, TheFormerWindowFileIsTakenOverUnderTheNewName) {
  SettingsFolderScope folder;
  const auto former = folder.path() / "tamrik-window.ini";
  test::WriteText(former, "[Window]\nMode=window\nWidth=900\nHeight=600\n");
  const EngineOptions o = LoadOptions(OptionsFile());
  EXPECT_TRUE(o.windowed);
  EXPECT_EQ(o.window_width, 900);
  EXPECT_FALSE(std::filesystem::exists(former));
  // A later former file (an older engine run again) never replaces the options.
  test::WriteText(former, "[Window]\nMode=fullscreen\n");
  EXPECT_TRUE(LoadOptions(OptionsFile()).windowed);
}

TEST(DisplayModes, SizesForTheScreen) {
  const struct {
    DisplayMode mode;
    int scale, sw, sh, w, h;
  } cases[] = {
      {DisplayMode::Original, 150, 1920, 1080, 960, 720},
      {DisplayMode::Original, 55, 1920, 1080, 352, 264},
      {DisplayMode::Fit, 100, 1920, 1080, 1440, 1080},
      {DisplayMode::Fit, 100, 3840, 2160, 2880, 2160},
      {DisplayMode::Fit, 100, 1001, 777, 1000, 750},
      {DisplayMode::Fit, 100, 701, 2000, 700, 525},
      {DisplayMode::Fit, 100, 3, 3, 4, 3},  // never nothing
      {DisplayMode::IntegerFit, 100, 1920, 1080, 1280, 960},
      {DisplayMode::IntegerFit, 100, 3840, 2160, 2560, 1920},
      {DisplayMode::IntegerFit, 100, 1279, 959, 640, 480},
      {DisplayMode::IntegerFit, 100, 500, 400, 640, 480},  // at least the picture's own size
  };
  for (const auto& c : cases) {
    const Point size = DispSizeForMode(c.mode, c.scale, c.sw, c.sh);
    EXPECT_EQ(size.x, c.w) << DisplayModeName(c.mode) << " " << c.sw << "x" << c.sh;
    EXPECT_EQ(size.y, c.h) << DisplayModeName(c.mode) << " " << c.sw << "x" << c.sh;
  }
}

class EngineOptionsTest : public test::EngineTest {
 protected:
  EngineOptionsTest() : EngineTest(kStartInTest) {}
  void Start(std::string_view init, int sw = 1024, int sh = 768) {
    game_.ScenarioSource("INIT", init);
    StartGame(sw, sh);
  }
  void Apply(const std::function<void(EngineOptions&)>& change) {
    EngineOptions o = e().options;
    change(o);
    ApplyOptions(e(), o);
  }
};

TEST_F(EngineOptionsTest, FitModesMapEveryWindowPixelToTheCanvasPixelShownThere) {
  const struct {
    DisplayMode mode;
    int sw, sh;
  } cases[] = {{DisplayMode::Fit, 1920, 1080}, {DisplayMode::Fit, 1001, 777},
               {DisplayMode::Fit, 3840, 2160}, {DisplayMode::IntegerFit, 1921, 1443},
               {DisplayMode::Fit, 703, 529}};
  for (const auto& c : cases) {
    Start("click", c.sw, c.sh);
    Apply([&](EngineOptions& o) { o.display = c.mode; });
    const DispRect d = e().gfx.Disp;
    EXPECT_EQ(d.Left, (c.sw - d.Width) / 2);
    // A canvas whose every pixel tells its own position, presented as the window shows it.
    Surface& img = e().gfx.IMG;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) img.SetPixel(x, y, Rgb(x & 255, x >> 8, y & 255));
    }
    Present(e());
    for (int px = d.Left - 2; px < d.Left + d.Width + 2; ++px) {
      const int py = d.Top + (px * 7) % d.Height;
      MapMouse(e(), px, py);
      if (px < d.Left || px >= d.Left + d.Width) {
        EXPECT_EQ(e().shell.msx, px < d.Left ? 0 : 639);
        continue;
      }
      const auto shown = static_cast<std::uint32_t>(e().gfx.screen.Pixel(px, py));
      ASSERT_EQ(e().shell.msx, static_cast<int>((shown >> 16 & 255) | (shown >> 8 & 255) << 8))
          << c.sw << "x" << c.sh << " at " << px;
      ASSERT_EQ(e().shell.msy % 256, static_cast<int>(shown & 255)) << c.sw << "x" << c.sh;
    }
  }
}

TEST_F(EngineOptionsTest, OnAFullHdScreenFitShowsThePictureAt1440By1080AndTheCursorFollows) {
  Start("click", 1920, 1080);
  Apply([](EngineOptions& o) { o.display = DisplayMode::Fit; });
  EXPECT_EQ(e().gfx.Disp.AsRect(), (Rect{240, 0, 1680, 1080}));
  // The pointer on the window's last column of the picture is on the canvas's last column.
  h_->cursor.position = {1679, 1079};
  h_->Tick();
  EXPECT_EQ(e().shell.msx, 639);
  EXPECT_EQ(e().shell.msy, 479);
  h_->cursor.position = {240 + 225, 113};  // 2.25 window pixels a canvas pixel
  h_->Tick();
  EXPECT_EQ(e().shell.msx, 100);
  EXPECT_EQ(e().shell.msy, 50);
  // The window resized: the picture fills the new size.
  h_->window.Resize(1001, 777);
  ScreenResized(e());
  EXPECT_EQ(e().gfx.Disp.AsRect(), (Rect{0, 13, 1000, 763}));
}

TEST_F(EngineOptionsTest, TheScaleSpinIsDisabledInTheFitModesAndTheScenarioLockStays) {
  Start("click");
  ASSERT_TRUE(e().controls["ResoSpin"].enabled);
  Apply([](EngineOptions& o) { o.display = DisplayMode::Fit; });
  EXPECT_FALSE(e().controls["ResoSpin"].enabled);
  SetSpinValue(e(), "ResoSpin", 150);  // the settings panel's scale does not size the picture
  EXPECT_EQ(e().gfx.Disp.Width, 1024);
  SetScaleLocked(e(), true);
  Apply([](EngineOptions& o) { o.display = DisplayMode::Original; });
  EXPECT_FALSE(e().controls["ResoSpin"].enabled);
  EXPECT_EQ(e().gfx.Disp.Width, 960);
  SetScaleLocked(e(), false);
  EXPECT_TRUE(e().controls["ResoSpin"].enabled);
}

TEST_F(EngineOptionsTest, SmoothScalingBlendsNeighboursAndKeepsFlatAreas) {
  Surface src(2, 1, kBlack);
  src.SetPixel(1, 0, kWhite);
  Surface out(8, 1, kBlack);
  out.StretchDrawSmooth({0, 0, 8, 1}, src);
  EXPECT_EQ(out.Pixel(0, 0) & 0xFFFFFF, 0);         // the edges keep the source colours
  EXPECT_EQ(out.Pixel(7, 0) & 0xFFFFFF, 0xFFFFFF);
  const auto mid = out.Pixel(4, 0) & 255;          // between them, a blend
  EXPECT_GT(mid, 64);
  EXPECT_LT(mid, 192);
  Surface flat(640, 480, Rgb(10, 20, 30));
  Surface big(1443, 1081, kBlack);
  big.StretchDrawSmooth({1, 1, 1441, 1081}, flat);
  EXPECT_EQ(big.Pixel(0, 0) & 0xFFFFFF, 0);
  for (const Point p : {Point{1, 1}, Point{700, 500}, Point{1440, 1080}}) {
    EXPECT_EQ(big.Pixel(p.x, p.y) & 0xFFFFFF, Rgb(10, 20, 30) & 0xFFFFFF);
  }
  EXPECT_EQ(big.Pixel(1441, 1080) & 0xFFFFFF, 0);
}

TEST_F(EngineOptionsTest, SmoothPresentationOfChangedRectanglesEqualsAWholeSmoothStretch) {
  for (const Point screen : {Point{1001, 777}, Point{1920, 1080}, Point{500, 380}}) {
    Start("click", screen.x, screen.y);
    Apply([](EngineOptions& o) {
      o.display = DisplayMode::Fit;
      o.smooth = true;
    });
    Surface& img = e().gfx.IMG;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) img.SetPixel(x, y, Rgb(x * 7, y * 5, (x ^ y) * 3));
    }
    Present(e());
    img.brush_color = Rgb(250, 10, 200);
    img.FillRect({100, 50, 103, 51});
    img.FillRect({639, 479, 640, 480});
    img.brush_color = kWhite;
    Present(e());
    const Rect d = e().gfx.Disp.AsRect();
    Surface whole(screen.x, screen.y, kBlack);
    whole.StretchDrawSmooth(d, img);
    for (int y = std::max(0, d.Top); y < std::min(screen.y, d.Bottom); ++y) {
      for (int x = std::max(0, d.Left); x < std::min(screen.x, d.Right); ++x) {
        ASSERT_EQ(e().gfx.screen.Pixel(x, y), whole.Pixel(x, y)) << screen.x << "x" << screen.y
                                                                 << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(EngineOptionsTest, TheMusicVolumeReachesTheMediaPlayerAtOnce) {
  Start("click");
  EXPECT_EQ(h_->media.Volume(), 100);
  Apply([](EngineOptions& o) { o.music_volume = 40; });
  EXPECT_EQ(h_->media.Volume(), 40);
  Apply([](EngineOptions& o) { o.music_volume = 0; });
  EXPECT_EQ(h_->media.Volume(), 0);
}

// --- auto-advance ---

// A message with a click wait after five characters, then a menu.
std::string FiveThenWaitThenMenu() {
  return R"(
        msg "abcde{w}{n}"
        choice 9, "one", "two"
        click)";
}

TEST_F(EngineOptionsTest, AutoAdvanceEndsAMessageWaitAfterItsDelayAndNeverAChoice) {
  Start(FiveThenWaitThenMenu());
  Apply([](EngineOptions& o) {
    o.auto_advance = true;
    o.auto_base_ms = 100;
    o.auto_char_ms = 20;  // 100 + 5 x 20 = 200 ms: 10 ticks
  });
  EXPECT_EQ(AutoAdvanceTicks(e().options, 5), 10);
  h_->Tick();  // the message starts
  h_->Tick();  // five characters and the wait code
  ASSERT_TRUE(e().text.cwait);
  for (int i = 1; i < 10; ++i) {
    h_->Tick();
    ASSERT_TRUE(e().text.cwait) << "tick " << i << " of the wait";
  }
  h_->Tick();
  EXPECT_FALSE(e().text.cwait);
  for (int i = 0; i < 500; ++i) h_->Tick();
  EXPECT_EQ(e().shell.MainProc, &ChoiceProc);
  EXPECT_TRUE(AutoAdvanceRunning(e()));
}

// The title's click wait, three messages that wait for a click, then a menu.
std::string ClickThenThreeMessages() {
  return R"(
        click
        msg "abcde{w}{n}"
        msg "fg{w}{n}"
        msg "hi{w}{n}"
        choice 9, "one", "two"
        click)";
}

TEST_F(EngineOptionsTest,
       AClickOnAMessagePausesAutoAdvanceAndOnlyItsKeyOrTheDialogChangeTheChoice) {
  Start(ClickThenThreeMessages());
  Apply([](EngineOptions& o) {
    o.auto_advance = true;
    o.auto_base_ms = 1000;  // 50 ticks
    o.auto_char_ms = 0;
  });
  ASSERT_NE(e().shell.MainProc, &TypeProc);  // the title's click wait
  // Clicks that answer anything but a message leave it running: a saved "on" reads on.
  FormMouseDown(e(), MouseButton::Left);
  FormMouseUp(e());
  h_->Tick();
  EXPECT_TRUE(AutoAdvanceRunning(e()));
  for (int i = 0; i < 5 && !e().text.cwait; ++i) h_->Tick();
  ASSERT_TRUE(e().text.cwait);
  // A right click opens the picture view, and the left click that ends it is the view's.
  FormMouseDown(e(), MouseButton::Right);
  h_->Tick();
  ASSERT_TRUE(e().shell.hold);
  FormMouseDown(e(), MouseButton::Left);
  h_->Tick();
  EXPECT_TRUE(AutoAdvanceRunning(e()));
  // A left click on the message reads on by hand and pauses it; the choice stays.
  FormMouseDown(e(), MouseButton::Left);
  EXPECT_FALSE(AutoAdvanceRunning(e()));
  h_->Tick();
  for (int i = 0; i < 200; ++i) h_->Tick();
  EXPECT_TRUE(e().text.cwait);  // the second message waits for the player
  EXPECT_TRUE(e().options.auto_advance);
  EXPECT_FALSE(TakeOptionsChanged(e()));
  // The key goes on from the pause; the choice was never off, so there is nothing to keep.
  const std::size_t lines = BacklogLines(e().backlog).size();
  FormEngineKey(e(), EngineKey::AutoAdvance);
  for (int i = 0; i < 60; ++i) h_->Tick();
  EXPECT_TRUE(AutoAdvanceRunning(e()));
  EXPECT_FALSE(TakeOptionsChanged(e()));
  EXPECT_GT(BacklogLines(e().backlog).size(), lines);  // the second message went on by itself
  // Pressed while it runs, the key turns the choice off, and that is to be kept.
  FormEngineKey(e(), EngineKey::AutoAdvance);
  h_->Tick();
  EXPECT_FALSE(e().options.auto_advance);
  EXPECT_TRUE(TakeOptionsChanged(e()));
  EXPECT_FALSE(TakeOptionsChanged(e()));
  // A pause ends when the dialog changes the choice.
  Apply([](EngineOptions& o) { o.auto_advance = true; });
  e().reading.paused = true;
  Apply([](EngineOptions& o) { o.auto_advance = false; });
  Apply([](EngineOptions& o) { o.auto_advance = true; });
  EXPECT_TRUE(AutoAdvanceRunning(e()));
}

TEST_F(EngineOptionsTest, TheMarkShowsOnTheWindowCanvasOnlyWhileAutoAdvanceRuns) {
  // Beside the picture on a larger screen, over it where the picture fills the screen.
  for (const Point screen : {Point{1024, 768}, Point{640, 480}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    Start("click", screen.x, screen.y);
    for (int i = 0; i < 3; ++i) h_->Tick();
    const Surface img = e().gfx.IMG;
    const Surface before = e().gfx.screen;
    Apply([](EngineOptions& o) { o.auto_advance = true; });
    h_->Tick();
    const Rect mark = ReadingMarkRect(screen.x, screen.y, e().gfx.Disp.AsRect());
    ASSERT_FALSE(mark.Empty());
    EXPECT_EQ(mark.Right, screen.x - mark.Width() / 2);
    EXPECT_EQ(Intersection(mark, e().gfx.Disp.AsRect()).Empty(), screen.x > 640);
    EXPECT_EQ(e().gfx.screen.Pixel(mark.Left, mark.Top) & 0xFFFFFF, Rgb(40, 40, 48) & 0xFFFFFF);
    EXPECT_EQ(e().gfx.screen.Pixel(mark.Left + mark.Width() / 3, (mark.Top + mark.Bottom) / 2) &
                  0xFFFFFF,
              kWhite & 0xFFFFFF);
    // The game's own picture never carries it.
    EXPECT_TRUE(std::equal(img.Data(), img.Data() + 640 * 480, e().gfx.IMG.Data()));
    // Turned off, the canvas is as it was without it.
    FormEngineKey(e(), EngineKey::AutoAdvance);
    h_->Tick();
    EXPECT_TRUE(std::equal(before.Data(), before.Data() + before.Width() * before.Height(),
                           e().gfx.screen.Data()));
    // The picture changing under a part of the mark while it shows leaves no trace of it.
    FormEngineKey(e(), EngineKey::AutoAdvance);
    h_->Tick();
    e().gfx.IMG.brush_color = kRed;
    e().gfx.IMG.FillRect({600, 0, 640, mark.Top + 3});
    h_->Tick();
    FormEngineKey(e(), EngineKey::AutoAdvance);
    h_->Tick();
    const Rect d = e().gfx.Disp.AsRect();  // the picture at 100 %, pixel for pixel
    for (int y = mark.Top; y < mark.Bottom; ++y) {
      for (int x = mark.Left; x < mark.Right; ++x) {
        const bool in_picture = x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom;
        ASSERT_EQ(e().gfx.screen.Pixel(x, y),
                  in_picture ? e().gfx.IMG.Pixel(x - d.Left, y - d.Top) : before.Pixel(x, y))
            << x << "," << y;
      }
    }
    // A repaint of the whole window while it runs draws it again.
    FormEngineKey(e(), EngineKey::AutoAdvance);
    h_->Tick();
    FormPaint(e());
    EXPECT_EQ(e().gfx.screen.Pixel(mark.Left, mark.Top) & 0xFFFFFF, Rgb(40, 40, 48) & 0xFFFFFF);
  }
}

// --- backlog ---

// n pages of narration, each "pageN" in colour 2 after a black word, with a click wait.
std::string Pages(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "msg \"{p}w {c:2}page" + std::to_string(i) + "{c:0}{w}{n}\"\n";
  return out + "msg1 \"last{w}{n}\"\nclick\n";
}

// Clicks through every message and click wait until the speaker's last page (or a menu)
// waits.
void ReadThrough(headless::HeadlessEngine& h) {
  const Engine& e = h.engine;
  for (int i = 0; i < 100000 && e.shell.MainProc != &ChoiceProc; ++i) {
    if (e.text.cwait) {
      if (!e.backlog.pages.empty() && !e.backlog.pages.back().speaker.empty()) return;
      h.engine.shell.clk = 1;
    } else if (e.shell.MainProc && std::string_view(e.shell.MainProc->name) == "ClickWaitProc") {
      h.engine.shell.clk = 1;
    }
    h.Tick();
  }
}

TEST_F(EngineOptionsTest, TheBacklogKeepsTheLast200PagesAsTyped) {
  Start(Pages(205));
  ReadThrough(*h_);
  ASSERT_TRUE(e().text.cwait);  // the speaker's last page waits
  const Backlog& b = e().backlog;
  ASSERT_EQ(b.pages.size(), kBacklogPages);
  EXPECT_EQ(b.pages.front().lines.at(0).runs.at(1).sjis, "page6");
  const BacklogPage& page = b.pages[b.pages.size() - 2];
  ASSERT_EQ(page.lines.at(0).runs.size(), 2u);
  EXPECT_EQ(page.lines[0].runs[0].sjis, "w ");
  EXPECT_EQ(page.lines[0].runs[0].color, col16[0]);
  EXPECT_EQ(page.lines[0].runs[1].sjis, "page204");
  EXPECT_EQ(page.lines[0].runs[1].color, col16[2]);
  EXPECT_NE(b.pages.back().speaker.find(e().script.mcr[1]), std::string::npos);
  EXPECT_EQ(b.pages.back().lines.at(0).runs.at(0).sjis, "last");
}

// The history holds 200 pages: at the limit the first page stays, one past it drops it.
TEST_F(EngineOptionsTest, TheBacklogKeepsTheFirstPageAtItsLimitAndDropsItOnePast) {
  for (int pages : {199, 200}) {  // and the speaker's last page
    SCOPED_TRACE(pages);
    Start(Pages(pages));
    ReadThrough(*h_);
    ASSERT_TRUE(e().text.cwait);
    const Backlog& b = e().backlog;
    EXPECT_EQ(b.pages.size(), kBacklogPages);
    EXPECT_EQ(b.pages.front().lines.at(0).runs.at(1).sjis, pages == 199 ? "page0" : "page1");
  }
}

// Only the wheel up and Page Up open the backlog: its counterparts at a message wait and at
// a click wait leave the game as it is, the wait still on.
TEST_F(EngineOptionsTest, TheWheelDownAndTheOtherKeysNeverOpenTheBacklog) {
  Start(Pages(3));
  const std::function<void()> inputs[] = {
      [this] { FormWheel(e(), -1); },
      [this] { FormEngineKey(e(), EngineKey::Down); },
      [this] { FormEngineKey(e(), EngineKey::PageDown); },
      [this] { FormEngineKey(e(), EngineKey::Up); },
  };
  ReadThrough(*h_);
  for (bool at_message : {true, false}) {
    if (!at_message) {  // the click wait after the last page
      e().shell.clk = 1;
      for (int i = 0; i < 10 && e().shell.MainProc != &ClickWaitProc; ++i) h_->Tick();
    }
    const auto waiting = [&] {
      return at_message ? e().text.cwait : e().shell.MainProc == &ClickWaitProc;
    };
    ASSERT_TRUE(waiting());
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
      SCOPED_TRACE(testing::Message() << "input " << i << (at_message ? " at a message" : ""));
      inputs[i]();
      h_->Tick();
      EXPECT_FALSE(e().backlog.open);
      EXPECT_TRUE(waiting());
    }
    FormWheel(e(), 1);  // the input that opens it, and Esc closes it again
    h_->Tick();
    EXPECT_TRUE(e().backlog.open);
    FormEngineKey(e(), EngineKey::Escape);
    h_->Tick();
    ASSERT_FALSE(e().backlog.open);
  }
}

TEST_F(EngineOptionsTest, TheBacklogOpensOverAWaitRunsNothingAndClosesToTheSameScreen) {
  Start(Pages(30) + "choice 9, \"yes\", \"no\"\nclick");
  ReadThrough(*h_);
  ASSERT_TRUE(e().text.cwait);
  const Surface img = e().gfx.IMG;
  const Surface screen = e().gfx.screen;
  const auto txp = e().text.txp;

  FormWheel(e(), 1);
  h_->Tick();
  ASSERT_TRUE(e().backlog.open);
  const int lines = static_cast<int>(BacklogLines(e().backlog).size());
  EXPECT_EQ(e().backlog.first_line, lines - kBacklogVisibleLines);
  EXPECT_NE(e().gfx.IMG.Pixel(320, 240), img.Pixel(320, 240));
  // Clicks, time and auto-advance reach nothing of the game while it is open.
  Apply([](EngineOptions& o) {
    o.auto_advance = true;
    o.auto_base_ms = 0;
  });
  for (int i = 0; i < 20; ++i) {
    e().shell.clk = 1;
    h_->Tick();
  }
  EXPECT_TRUE(e().backlog.open);
  EXPECT_TRUE(e().text.cwait);
  EXPECT_EQ(e().text.txp, txp);
  // The wheel and the arrows scroll, never past the first line.
  FormWheel(e(), 2);
  h_->Tick();
  EXPECT_EQ(e().backlog.first_line, lines - kBacklogVisibleLines - 6);
  FormEngineKey(e(), EngineKey::Down);
  h_->Tick();
  EXPECT_EQ(e().backlog.first_line, lines - kBacklogVisibleLines - 5);
  FormWheel(e(), 1000);
  h_->Tick();
  EXPECT_EQ(e().backlog.first_line, 0);
  // Down to the end, and one notch past it closes the backlog.
  FormEngineKey(e(), EngineKey::PageDown);
  FormWheel(e(), -1000);
  h_->Tick();
  EXPECT_TRUE(e().backlog.open);
  EXPECT_EQ(e().backlog.first_line, lines - kBacklogVisibleLines);
  FormWheel(e(), -1);
  h_->Tick();
  EXPECT_FALSE(e().backlog.open);
  EXPECT_TRUE(e().text.cwait);
  Apply([](EngineOptions& o) { o.auto_advance = false; });
  // The same frame, byte for byte, on the canvas and in the window.
  EXPECT_TRUE(std::equal(img.Data(), img.Data() + 640 * 480, e().gfx.IMG.Data()));
  h_->Tick();
  EXPECT_TRUE(std::equal(screen.Data(), screen.Data() + screen.Width() * screen.Height(),
                         e().gfx.screen.Data()));
  // Page Up opens it again; Esc and a right click close it.
  for (auto close : {0, 1}) {
    FormEngineKey(e(), EngineKey::PageUp);
    h_->Tick();
    ASSERT_TRUE(e().backlog.open);
    if (close == 0) {
      FormEngineKey(e(), EngineKey::Escape);
    } else {
      FormMouseDown(e(), MouseButton::Right);
      FormMouseUp(e());
    }
    h_->Tick();
    EXPECT_FALSE(e().backlog.open);
    EXPECT_FALSE(e().shell.hold);  // the right click went to the backlog alone
  }
  EXPECT_TRUE(std::equal(img.Data(), img.Data() + 640 * 480, e().gfx.IMG.Data()));
}

TEST_F(EngineOptionsTest, TheBacklogHoldsTheChosenMenuLineAndALoadStartsANewHistory) {
  Start(Pages(2) + "choice 9, \"yes\", \"no\"\nclick");
  ReadThrough(*h_);
  e().shell.clk = 1;
  h_->Tick();
  ReadThrough(*h_);
  ASSERT_EQ(e().shell.MainProc, &ChoiceProc);
  h_->cursor.position = {192 + 100, 144 + 380 + 19 + 2};  // the second line
  h_->Tick();
  e().shell.clk = 1;
  h_->Tick();
  ASSERT_EQ(e().script.work[9], 2);
  const BacklogPage& chosen = e().backlog.pages.back();
  EXPECT_TRUE(chosen.choice);
  EXPECT_NE(chosen.lines.at(0).runs.at(0).sjis.find("no"), std::string::npos);
  // Nothing to show before the first message, and nothing after a load.
  LoadSlot(e(), 0);
  EXPECT_TRUE(e().backlog.pages.empty());
  FormWheel(e(), 1);
  h_->Tick();
  EXPECT_FALSE(e().backlog.open);
}

}  // namespace
}  // namespace tamrik

namespace tamrik::test {
namespace {

namespace fs = std::filesystem;

QJsonObject ReadJson(const fs::path& file) {
  const Bytes raw = ReadFile(file);
  return QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(raw.data()),
                                            static_cast<qsizetype>(raw.size())))
      .object();
}

// The runner with the engine's options: the demo's title is clicked once, auto-advance
// chosen in the options file keeps running, and the welcome message goes on by itself up to
// the title's menu, which waits. The wheel opens the backlog over it and closes it again.
// The state reports every option of the file.
TEST(OptionsRunner, AutoAdvanceReachesTheDemosFirstChoiceAndTheBacklogReturnsTheSameScreen) {
  const std::string demo = TAMRIK_DEMO_DIR;
  TempDir dir;
  const fs::path slots = dir.path() / "slots";
  fs::create_directories(slots);
  fs::copy_file(demo + "/DATA00", slots / "DATA00");
  const fs::path options = dir.path() / "tamrik.ini";
  WriteText(options,
            "[Reading]\nAutoAdvance=on\nAutoBaseMs=200\nAutoCharMs=10\n"
            "[Sound]\nMusicVolume=55\n[Window]\nMode=window\nWidth=900\nHeight=700\n");
  const fs::path input = dir.path() / "input.txt";
  WriteText(input,
            "150 click left\n"
            "1950 wheel up\n1960 wheel down\n");
  const fs::path state = dir.path() / "state.json", open_state = dir.path() / "open.json";
  const fs::path before = dir.path() / "before.png", after = dir.path() / "after.png",
                 open = dir.path() / "open.png";
  const std::vector<std::string> args = {
      "--data", demo + "/data/", "--slots", slots.string() + "/", "--options", options.string(),
      "--input", input.string(), "--shot", "1900:" + before.string() + "@screen",
      "--shot", "1955:" + open.string() + "@screen", "--shot", "1970:" + after.string() + "@screen"};
  std::vector<std::string> full = args;
  full.insert(full.end(), {"--ticks", "2000", "--state", state.string()});
  ASSERT_EQ(RunRunner(full), 0);
  const QJsonObject s = ReadJson(state);
  EXPECT_EQ(s["main_proc"].toString(), "ChoiceProc");
  const QJsonObject o = s["options"].toObject();
  EXPECT_TRUE(o["auto_on"].toBool());
  EXPECT_EQ(o["music_volume"].toInt(), 55);
  EXPECT_EQ(o["media_volume"].toInt(), 55);
  EXPECT_EQ(o["window"].toString(), "window");
  EXPECT_EQ(o["width"].toInt(), 900);
  EXPECT_EQ(o["height"].toInt(), 700);
  const QJsonObject b = s["backlog"].toObject();
  EXPECT_FALSE(b["open"].toBool());
  EXPECT_EQ(b["pages"].toInt(), 1);
  EXPECT_EQ(ReadFile(before), ReadFile(after));
  EXPECT_NE(ReadFile(before), ReadFile(open));

  std::vector<std::string> partial = args;
  partial.insert(partial.end(), {"--ticks", "1955", "--state", open_state.string()});
  ASSERT_EQ(RunRunner(partial), 0);
  EXPECT_TRUE(ReadJson(open_state)["backlog"].toObject()["open"].toBool());
  EXPECT_EQ(RunRunner({"--options", (dir.path() / "missing.ini").string(), "--ticks", "1"}), 2);
}

TEST(OptionsRunner, TheNewInputVerbsAreChecked) {
  TempDir dir;
  const fs::path input = dir.path() / "input.txt";
  for (const char* line : {"1 wheel\n", "1 wheel left\n", "1 key\n", "1 key f13\n"}) {
    WriteText(input, line);
    EXPECT_EQ(RunRunner({"--input", input.string(), "--ticks", "1"}), 2) << line;
  }
}

}  // namespace
}  // namespace tamrik::test
