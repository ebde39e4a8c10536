// The window receives only what changed since the frame it shows: the demo played with the
// incremental presentation shows, after every tick, the very canvas that presenting the whole
// frame shows; every pixel that changes lies in an invalidated part of the window, and ticks
// that change nothing invalidate nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "demo/player/demo_player.h"
#include "engine/graphics/display.h"
#include "engine/text/message.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik::test {
namespace {

namespace fs = std::filesystem;

const std::string kDemo = TAMRIK_DEMO_DIR;

std::size_t Hash(const Surface& s) {
  const auto bytes = static_cast<std::size_t>(s.Width()) * s.Height() * 4;
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(s.Data()), bytes));
}

bool Covers(const Region& region, int x, int y) {
  return std::any_of(region.begin(), region.end(), [&](const Rect& r) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
  });
}

// The first pixel that differs between two canvases of one size and lies outside region,
// as "x,y", or "" when there is none.
std::string ChangeOutside(const Surface& before, const Surface& after, const Region& region) {
  for (int y = 0; y < after.Height(); ++y) {
    const std::uint32_t* a = before.Row(y);
    const std::uint32_t* b = after.Row(y);
    if (std::equal(a, a + after.Width(), b)) continue;
    for (int x = 0; x < after.Width(); ++x) {
      if (a[x] != b[x] && !Covers(region, x, y)) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

// The straight route, staying a while at the title's click wait and at two in-text waits, so
// that idle ticks and the click marker's blinking are part of it.
demo::Plan LingeringPlan() {
  demo::Plan plan = demo::StraightThroughPlan();
  plan.linger["ClickWaitProc"] = {40};
  plan.linger["TypeProc"] = {30, 30};
  return plan;
}

fs::path SlotFolder(const fs::path& slots) {
  fs::create_directories(slots);
  fs::copy_file(kDemo + "/DATA00", slots / "DATA00");
  return slots;
}

TEST(Presentation, TheDemoShowsTheCanvasOfAWholePresentationAfterEveryTick) {
  TempDir dir;
  // The route once presenting the whole frame every tick: the canvas after each tick.
  std::vector<std::size_t> whole;
  {
    demo::Player player(kDemo + "/data", SlotFolder(dir.path() / "whole"), LingeringPlan());
    player.Play(60000, [&](const Engine&, int) {
      whole.push_back(Hash(player.engine().gfx.screen));
      player.engine().gfx.presented.Forget();  // the next tick presents everything
    });
    ASSERT_TRUE(player.engine().shell.ended);
  }

  demo::Player player(kDemo + "/data", SlotFolder(dir.path() / "changes"), LingeringPlan());
  record::RecordingWindow& window = player.headless().window;
  const Rect disp = player.engine().gfx.Disp.AsRect();
  const Rect marker = kMarkerRect.Offset(disp.Left, disp.Top);
  Surface before = player.engine().gfx.screen;
  window.invalidated.Clear();
  std::string before_proc;
  bool before_cwait = false;
  Point before_mouse{-1, -1};
  int quiet = 0, blinks = 0;
  player.Play(60000, [&](const Engine& e, int tick) {
    ASSERT_LE(static_cast<std::size_t>(tick), whole.size());
    ASSERT_EQ(Hash(e.gfx.screen), whole[tick - 1]) << "tick " << tick;
    const std::string outside = ChangeOutside(before, e.gfx.screen, window.invalidated);
    ASSERT_EQ(outside, "") << "tick " << tick << ": a pixel changed where nothing was invalidated";

    const std::string proc = e.shell.MainProc ? e.shell.MainProc->name : "";
    const Point mouse{e.shell.msx, e.shell.msy};
    const bool still = proc == before_proc && mouse.x == before_mouse.x && mouse.y == before_mouse.y;
    if (still && proc == "ClickWaitProc") {
      EXPECT_TRUE(window.invalidated.Empty()) << "tick " << tick << ": an idle tick presented";
      ++quiet;
    }
    if (still && proc == "TypeProc" && before_cwait && e.text.cwait &&
        !window.invalidated.Empty()) {
      EXPECT_EQ(Intersection(window.invalidated.Bounds(), marker), window.invalidated.Bounds())
          << "tick " << tick << ": a blink presented more than the marker's cell";
      ++blinks;
    }
    before = e.gfx.screen;
    before_proc = proc;
    before_cwait = e.text.cwait;
    before_mouse = mouse;
    window.invalidated.Clear();
  });
  EXPECT_TRUE(player.engine().shell.ended);
  EXPECT_EQ(static_cast<std::size_t>(player.tick()), whole.size());
  EXPECT_GE(quiet, 30);
  EXPECT_GE(blinks, 4);
}

class ScaledPresentation : public EngineTest {
 protected:
  ScaledPresentation() : EngineTest(1920, 1080) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    e().gfx.SP0 = Surface(8, 8, kWhite);
    e().gfx.MS0 = Surface(8, 8, kBlack);
    e().controls["ResoSpin"].value = 150;
    ResoSpinChange(e());
    h_->cursor.position = {e().gfx.Disp.Left + 300, e().gfx.Disp.Top + 200};
    h_->Tick();
    h_->window.invalidated.Clear();
  }
  // The window pixels that show the canvas rectangle r.
  Rect OnWindow(const Rect& r) { return StretchedArea(e().gfx.Disp.AsRect(), e().gfx.IMG, r); }
};

TEST_F(ScaledPresentation, AStillMouseInvalidatesNothingAndAMovingOneItsOldAndNewPlace) {
  h_->Tick();
  EXPECT_TRUE(h_->window.invalidated.Empty());

  const int x = e().shell.msx, y = e().shell.msy;
  h_->cursor.position.x += 30;  // 20 canvas pixels to the right
  h_->Tick();
  ASSERT_EQ(e().shell.msx, x + 20);
  ASSERT_EQ(h_->window.invalidated.Size(), 2);
  EXPECT_EQ(h_->window.invalidated.begin()[0], OnWindow({x, y, x + 8, y + 8}));
  EXPECT_EQ(h_->window.invalidated.begin()[1], OnWindow({x + 20, y, x + 28, y + 8}));
}

TEST_F(ScaledPresentation, AChangedPictureAreaIsPresentedAndAWholeRepaintAfterTheWallpaper) {
  e().gfx.BMP.brush_color = kRed;
  e().gfx.BMP.FillRect({10, 20, 50, 60});
  e().gfx.IMG.CopyRect({10, 20, 50, 60}, e().gfx.BMP, {10, 20, 50, 60});
  h_->Tick();
  EXPECT_EQ(h_->window.invalidated.Bounds(), OnWindow({10, 20, 50, 60}));
  const Rect red = OnWindow({10, 20, 50, 60});
  EXPECT_EQ(e().gfx.screen.Pixel(red.Left, red.Top), kRed & 0xFFFFFF);

  // The wallpaper drawn over the whole canvas: the next presentation is whole again.
  PaintWall(e());
  h_->window.invalidated.Clear();
  Present(e());
  EXPECT_EQ(h_->window.invalidated.Bounds(), Intersection(e().gfx.Disp.AsRect(), e().gfx.screen.Bounds()));
  EXPECT_EQ(e().gfx.screen.Pixel(red.Left, red.Top), kRed & 0xFFFFFF);
}

}  // namespace
}  // namespace tamrik::test
