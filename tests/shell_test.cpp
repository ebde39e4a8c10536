/*
 * Feeds mouse, key, paint, spin and close events straight into the engine's handlers and checks
 * shell state and screen pixels afterwards. A mouse press takes effect in the next h_->Tick(), so
 * those tests pair a press with a tick. An engine whose INIT scenario has reached its click wait
 * shows it as a non-null MainProc. The Runner tests pass whole command lines to test::RunRunner
 * instead and judge the exit code, the JSON state file or the PNG it leaves.
 */
#include <QImage>
#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/shell/tick.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

class Shell : public test::EngineTest {};

TEST_F(Shell, MouseMappingFollowsTheScaleAndClamps) {
  // k is 256 * 640 / width, cut to a whole number: 163840 / 960 = 170. The expected values then
  // agree with rounding to the nearest pixel, not with truncation: 959 * 170 / 256 = 636.8 gives
  // 637 and 719 * 170 / 256 = 477.5 (just below the half) gives 477.
  const struct {
    int disp_left, disp_top, width, height, px, py, msx, msy;
  } cases[] = {
      {192, 144, 640, 480, 192 + 10, 144 + 20, 10, 20},  // 100 %: identity minus the origin
      {192, 144, 640, 480, 191, 144, 0, 0},              // one pixel left of Disp maps to 0
      {352, 264, 320, 240, 353, 264, 2, 0},              // 50 %: k = 512
      {32, 24, 960, 720, 32 + 959, 24 + 719, 637, 477},  // 150 %: k = 170
      {192, 144, 640, 480, -500, 5000, 0, 479},          // far outside: clamped
      {192, 144, 640, 480, 5000, -10, 639, 0},
  };
  for (const auto& c : cases) {
    // DispRect starts with Top, while the case table lists left first, so the two are swapped
    // here.
    e().gfx.Disp = {c.disp_top, c.disp_left, c.width, c.height};
    MapMouse(e(), c.px, c.py);
    EXPECT_EQ(e().shell.msx, c.msx) << c.px;
    EXPECT_EQ(e().shell.msy, c.msy) << c.py;
  }
}

// The code is not a plain bit mask. The first two modifiers give 1, 2 and 3 and the third alone
// gives 4, but the third with just one of the others gives 0, where a mask would give 5 or 6.
TEST(Input, ModifierCodesMatchTheWholeSet) {
  const struct {
    Modifiers m;
    int code;
  } cases[] = {
      {{false, false, false}, 0}, {{true, false, false}, 1}, {{false, true, false}, 2},
      {{true, true, false}, 3},   {{false, false, true}, 4}, {{true, true, true}, 7},
      {{true, false, true}, 0},   {{false, true, true}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ModifierCode(c.m), c.code);
}

TEST_F(Shell, KeyReleaseClearsTheModifierCode) {
  FormKeyDown(e(), {false, true, false});
  EXPECT_EQ(e().shell.sft, 2);
  // The release handler takes no modifiers, so it drops the code to 0 without knowing which key
  // went up.
  FormKeyUp(e());
  EXPECT_EQ(e().shell.sft, 0);
}

// Each edge is (screen - size) / 2: 1024 - 640 leaves 384, so Left is 192. A window larger than
// the screen gets negative edges, and an odd negative difference must round toward zero; an
// arithmetic shift would turn -161 into -81.
TEST_F(Shell, SetDispCentresOnTheScreenTruncatingTowardZero) {
  const struct {
    int screen_w, screen_h, w, h;
    DispRect expected;
  } cases[] = {
      {1024, 768, 640, 480, {144, 192, 640, 480}},
      {800, 600, 960, 720, {-60, -80, 960, 720}},
      {640, 480, 320, 240, {120, 160, 320, 240}},
      {799, 559, 960, 720, {-80, -80, 960, 720}},  // -161 div 2 = -80
  };
  for (const auto& c : cases) {
    // The screen size comes from the window, so each case builds its own engine on a copy of the
    // platform. The window is declared before the engine and so is destroyed after it.
    record::RecordingWindow window(c.screen_w, c.screen_h);
    Platform p = h_->platform;
    p.window = &window;
    Engine engine(p);
    SetDisp(engine, c.w, c.h);
    EXPECT_EQ(engine.gfx.Disp.Top, c.expected.Top);
    EXPECT_EQ(engine.gfx.Disp.Left, c.expected.Left);
    EXPECT_EQ(engine.gfx.Disp.Width, c.expected.Width);
  }
}

// The spin value is a percentage of 640x480: 105 gives 640 * 105 / 100 = 672 and 480 * 105 / 100 =
// 504.
TEST_F(Shell, ScaleSpinSizesDispRelativeTo640x480) {
  const struct {
    int value, w, h;
  } cases[] = {{50, 320, 240}, {75, 480, 360}, {105, 672, 504}, {150, 960, 720}};
  for (const auto& c : cases) {
    e().controls["ResoSpin"].value = c.value;
    ResoSpinChange(e());
    EXPECT_EQ(e().gfx.Disp.Width, c.w);
    EXPECT_EQ(e().gfx.Disp.Height, c.h);
  }
}

TEST_F(Shell, WallpaperTilesTheScreenAndLeavesCLSAlone) {
  // With CLS all red, a paint that wrote into it would show in the last check.
  e().gfx.CLS.Fill(kRed);
  FormPaint(e());
  EXPECT_EQ(e().gfx.screen.Pixel(0, 0), Rgb(0, 64, 0) & 0xFFFFFF);
  EXPECT_EQ(e().gfx.screen.Pixel(1023, 767), Rgb(0, 64, 0) & 0xFFFFFF);
  EXPECT_EQ(e().gfx.screen.Pixel(192, 144), 0);  // Disp shows the black canvas
  EXPECT_EQ(e().gfx.CLS.Pixel(5, 5), kRed & 0xFFFFFF);
}

// A fault text drawn again while the corner still shows it is only recorded; once the
// wallpaper has covered the corner, the text is drawn there again.
TEST_F(Shell, AFaultTextDrawnAgainShowsAfterTheCornerWasPaintedOver) {
  const Rect corner{0, 0, 300, 16};
  // Reads the live screen anew on each call, row by row, so snapshots taken before and after a
  // draw can be compared as whole vectors.
  const auto pixels = [this, &corner] {
    std::vector<std::int64_t> p;
    for (int y = corner.Top; y < corner.Bottom; ++y) {
      for (int x = corner.Left; x < corner.Right; ++x) p.push_back(e().gfx.screen.Pixel(x, y));
    }
    return p;
  };
  FormPaint(e());
  const auto wall = pixels();
  DrawScreenText(e(), "不正な計算式です。");
  const auto text = pixels();
  // If the text left the corner unchanged, the comparisons below would hold without proving
  // anything.
  ASSERT_NE(text, wall);
  DrawScreenText(e(), "不正な計算式です。");
  EXPECT_EQ(pixels(), text);
  FormPaint(e());
  // The third draw only tests something if the wallpaper has really removed the text first.
  ASSERT_EQ(pixels(), wall);
  DrawScreenText(e(), "不正な計算式です。");
  EXPECT_EQ(pixels(), text);
  // The window records all three requests, the repeated one included.
  EXPECT_EQ(h_->window.screen_text.size(), 3u);
}

TEST_F(Shell, AClickIsSeenByExactlyOneTick) {
  h_->Tick();  // INIT's click wait is installed
  ASSERT_NE(e().shell.MainProc, nullptr);
  FormMouseDown(e(), MouseButton::Left);
  // The release arrives before the tick, so the press has to be remembered until then; reading the
  // button's current state would miss it.
  FormMouseUp(e());
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc, nullptr);
  // With clk back at 0, a following tick cannot take the same click again.
  EXPECT_EQ(e().shell.clk, 0);
}

TEST_F(Shell, PictureViewFreezesTheScenarioUntilALeftClick) {
  h_->Tick();
  FormMouseDown(e(), MouseButton::Right);
  h_->Tick();
  EXPECT_TRUE(e().shell.hold);
  EXPECT_FALSE(e().shell.spf);
  FormMouseDown(e(), MouseButton::Left);
  h_->Tick();  // this click only ends the view
  EXPECT_FALSE(e().shell.hold);
  // The click wait is still installed: the click that ended the view did not reach the scenario,
  // and it takes the next one to finish the wait.
  EXPECT_NE(e().shell.MainProc, nullptr);
  FormMouseDown(e(), MouseButton::Left);
  h_->Tick();
  EXPECT_EQ(e().shell.MainProc, nullptr);
}

TEST_F(Shell, SecondRightClickOpensTheSettingsPanelKeptOnScreen) {
  // A 400 by 148 panel with its corner here would run off the 1024x768 screen, so its left edge is
  // held at 624 and its top at 620.
  h_->cursor.position = {1000, 700};
  FormMouseDown(e(), MouseButton::Right);
  h_->Tick();
  FormMouseDown(e(), MouseButton::Right);
  h_->Tick();
  // A reference, so the checks after ExitButton read the control's new state.
  const Control& panel = e().controls["ConfigPanel"];
  EXPECT_TRUE(panel.visible);
  EXPECT_EQ(panel.bounds.Left, 1024 - 400);
  EXPECT_EQ(panel.bounds.Top, 768 - 148);
  EXPECT_TRUE(h_->cursor.Visible());
  // Closing the panel also ends the picture view behind it: hold falls, spf returns and the cursor
  // is hidden again.
  ActOnControl(e(), "ExitButton", ControlAction::Click);
  EXPECT_FALSE(panel.visible);
  EXPECT_FALSE(e().shell.hold);
  EXPECT_TRUE(e().shell.spf);
  EXPECT_FALSE(h_->cursor.Visible());
}

TEST_F(Shell, RightClickIsIgnoredWhilePictureViewIsNotAllowed) {
  e().shell.CGHoldEnable = false;
  FormMouseDown(e(), MouseButton::Right);
  h_->Tick();
  EXPECT_FALSE(e().shell.hold);
  // The refused click is used up; left pending, it could open the view as soon as CGHoldEnable
  // returned.
  EXPECT_EQ(e().shell.clk, 0);
}

TEST_F(Shell, CursorSpriteIsDrawnForThePresentationAndRemovedAfterIt) {
  Surface sprite(4, 4, kWhite), mask(4, 4, kBlack);
  e().gfx.SP0 = sprite;
  e().gfx.MS0 = mask;
  // Disp starts at (192, 144), so this is canvas point (10, 10), and the pixel checked at (11, 11)
  // lies inside the 4x4 sprite.
  h_->cursor.position = {192 + 10, 144 + 10};
  h_->Tick();
  EXPECT_EQ(e().gfx.screen.Pixel(192 + 11, 144 + 11), 0xFFFFFF);  // presented with the sprite
  EXPECT_EQ(e().gfx.IMG.Pixel(11, 11), 0);                        // removed from IMG again
}

TEST_F(Shell, QuitConfirmationCancelKeepsPlaying) {
  // The answer must be queued first, because the dialog is answered inside FormCloseQuery.
  h_->dialogs.QueueAnswer(DialogButton::Cancel);
  EXPECT_FALSE(FormCloseQuery(e()));
  EXPECT_FALSE(e().shell.ended);
  EXPECT_TRUE(e().shell.spf);
  EXPECT_FALSE(h_->cursor.Visible());
  EXPECT_EQ(h_->dialogs.shown.back().text, "本当に終了するよ？");
  h_->dialogs.QueueAnswer(DialogButton::OK);
  // Confirming leaves through an exception instead of a return value, with ended already set when
  // it is caught.
  EXPECT_THROW(FormCloseQuery(e()), ShutdownSignal);
  EXPECT_TRUE(e().shell.ended);
}

// A file that cannot be opened gives an empty string, so a search in it fails the test's
// expectation.
std::string Slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Runner, RefusesToStartWithoutTheSettingsFile) {
  test::TempDir windir;
  const std::string state = windir.str() + "state.json";
  // Refusing to start still exits with 0; what tells it apart is the state file, with ended set,
  // the message and no tick run.
  EXPECT_EQ(test::RunRunner({"--ticks", "3", "--state", state}, "TAMRIK_WINDIR=" + windir.str()), 0);
  const std::string json = Slurp(state);
  EXPECT_NE(json.find("\"ended\":true"), std::string::npos);
  EXPECT_NE(json.find("正しく起動してください。"), std::string::npos);
  EXPECT_NE(json.find("\"tick\":0"), std::string::npos);
}

TEST(Runner, ReadsTheDataFolderFromTheSettingsFile) {
  test::GameFolder game;
  game.ScenarioSource("INIT", "set 7, 42\nend");
  test::TempDir windir;
  // No --data is passed below, so DatPath is what leads the runner to the scenario.
  test::WriteText(windir.path() / "MORVANE.INI", "[TAMRIK]\r\nDatPath=" + game.data() + "\r\n");
  const std::string state = windir.str() + "state.json";
  EXPECT_EQ(test::RunRunner({"--slots", game.slots(), "--ticks", "3", "--state", state},
                            "TAMRIK_WINDIR=" + windir.str()),
            0);
  const std::string json = Slurp(state);
  EXPECT_NE(json.find("\"ended\":true"), std::string::npos);
  // Three ticks are allowed, but the program ends in the first; 42 then stands in the eighth
  // entry, work[7].
  EXPECT_NE(json.find("\"tick\":1"), std::string::npos);
  EXPECT_NE(json.find("\"work\":[0,0,0,0,0,0,0,42,"), std::string::npos);
}

TEST(Runner, AMissingStartupPictureEndsWithItsName) {
  test::GameFolder game;
  game.ScenarioSource("INIT", "end");
  std::filesystem::remove(game.root() / "data" / "CG" / "CHU.BMP");
  test::TempDir out;
  const std::string state = out.str() + "state.json";
  // A missing picture exits with 1, and the state file is still written with the name in it.
  EXPECT_EQ(test::RunRunner({"--data", game.data(), "--slots", game.slots(), "--state", state}), 1);
  EXPECT_NE(Slurp(state).find("CHU.BMP"), std::string::npos);
}

TEST(Runner, TheEndShotShowsTheLastFrameOfAProgramThatEnded) {
  test::GameFolder game;
  // The program shows a picture of its own, then ends.
  const Color green = Rgb(10, 200, 30);
  game.Picture("GREEN", 640, 480, green);
  game.ScenarioSource("INIT", "picture \"GREEN\"\nend");
  test::TempDir out;
  const std::string shot = out.str() + "end.png";
  EXPECT_EQ(test::RunRunner({"--data", game.data(), "--slots", game.slots(), "--shot", "end:" + shot}), 0);
  const QImage image(QString::fromStdString(shot));
  // Stops here if the PNG did not load, since pixel() needs coordinates inside the image.
  ASSERT_EQ(image.size(), QSize(640, 480));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {320, 240}, {639, 479}}) {
    EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, green & 0xFFFFFF) << x << "," << y;
  }
}

// Well-formed UTF-8 comes back unchanged from a round trip through Qt; anything else does
// not (its bad bytes become U+FFFD).
bool IsUtf8(const std::string& bytes) {
  // The size is passed along so that a zero byte does not end the text early.
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString() == bytes;
}

// A scenario name of 128 double-byte characters: the text operand keeps 255 bytes of it, the
// path is cut in those Shift-JIS bytes at a whole character, and the box shows the path.
TEST(Runner, ALongJapaneseNameIsCutAtAWholeCharacterAndShownReadably) {
  test::GameFolder game;
  std::string name;
  for (int i = 0; i < 128; ++i) name += "あ";
  game.ScenarioSource("INIT", "scene \"" + name + "\"");
  test::TempDir out;
  const std::string state = out.str() + "state.json";
  EXPECT_EQ(test::RunRunner({"--data", game.data(), "--slots", game.slots(), "--state", state}), 0);
  const std::string json = Slurp(state);
  EXPECT_TRUE(IsUtf8(json));
  const std::string folder = game.data() + "SNX/";
  std::string path = folder;
  // Each character takes two Shift-JIS bytes. With a folder part of 30 bytes, (255 - 30) / 2 = 112
  // characters fit and the path ends at 254 bytes, one short of the limit, instead of splitting a
  // character.
  for (std::size_t n = 0; n < (255 - folder.size()) / 2; ++n) path += "あ";
  // The line break is searched in its JSON form, a backslash and an n, and the closing quote
  // proves that nothing follows the cut path.
  EXPECT_NE(json.find("シナリオファイルを読み込めません。\\n" + path + "\""), std::string::npos) << json;
}

// A data folder whose name is not UTF-8 (a legacy encoding): the state file still is, with
// U+FFFD for the bytes that do not decode.
TEST(Runner, AFolderNameThatIsNotUtf8StillGivesAUtf8StateFile) {
  test::GameFolder game;
  game.ScenarioSource("INIT", "end");
  // 0xE9 opens a three-byte UTF-8 sequence, but the t after it is no continuation byte, so exactly
  // this one byte becomes U+FFFD.
  const std::string odd = "d\xE9ta";
  std::filesystem::rename(game.root() / "data", game.root() / odd);
  test::TempDir out;
  const std::string state = out.str() + "state.json";
  test::RunRunner({"--data", game.root().string() + "/" + odd, "--slots", game.slots(), "--state", state});
  const std::string json = Slurp(state);
  EXPECT_TRUE(IsUtf8(json));
  EXPECT_NE(json.find("/d\xEF\xBF\xBDta/"), std::string::npos) << json;
}

// A missing value, a malformed size and an unknown option all exit with 2, apart from the 1 of a
// failed start.
TEST(Runner, RejectsUnusableArguments) {
  EXPECT_EQ(test::RunRunner({"--ticks"}), 2);
  EXPECT_EQ(test::RunRunner({"--screen", "12"}), 2);
  EXPECT_EQ(test::RunRunner({"--bogus"}), 2);
}

}  // namespace
}  // namespace tamrik
