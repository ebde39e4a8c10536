/*
 * Plays picture changes tick by tick on a headless engine and checks the pixels, names and wait
 * states they leave behind. Start plants a picture name in the loaded scenario and makes the first
 * call of MeshOutProc; after that Tick drives the change through covering, swapping and uncovering
 * until MainProc is null. The drawing state in e().gfx outlives a change, so what one Show leaves
 * there is the starting point of the next. Several tests depend on this, which makes the order of
 * their calls matter.
 */
#include "engine/graphics/transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/image.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;

constexpr Color kRedPic = Rgb(200, 30, 30);
constexpr Color kBluePic = Rgb(20, 40, 220);
constexpr Color kFrame1 = Rgb(10, 120, 10);
constexpr Color kFrame2 = Rgb(120, 10, 120);
constexpr Color kTroughColour = Rgb(165, 206, 231);

// Drops the top byte, so that a Color compares equal to what Pixel returns.
std::int64_t Rgb24(Color c) {
  return c & 0xFFFFFF;
}

// True when every pixel of r in s has colour c.
bool Uniform(const Surface& s, const Rect& r, Color c) {
  // Right and Bottom are exclusive, and an empty rectangle counts as uniform.
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) {
      if (s.Pixel(x, y) != Rgb24(c)) return false;
    }
  }
  return true;
}

int CountOf(const Surface& s, const Rect& r, Color c) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) n += s.Pixel(x, y) == Rgb24(c);
  }
  return n;
}

class Transition : public test::EngineTest {
 protected:
  void PrepareGame() override {
    // The sizes and colours carry the expectations: RED fills the whole 640 x 480, SMALL only a
    // corner, and WK01 and WK02 are the frames told apart by colour when stsmode is off or on.
    game_.Picture("RED", 640, 480, kRedPic);
    game_.Picture("SMALL", 64, 48, kBluePic);
    game_.Picture("_CGPIC", 496, 464, kBluePic);
    game_.Picture("WK01", 640, 480, kFrame1);
    game_.Picture("WK02", 640, 480, kFrame2);
  }
  void SetUp() override {
    // A fatal failure in the base set-up returns here, before h_ is used.
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    h_->cursor.position = {1000, 700};  // keep the sprite away from the pictures
  }

  // Runs the picture instruction with this name operand (the picture's first call).
  void Start(const std::string& name) {
    // The name operand, and a click wait after it so that the scenario stops there.
    const Bytes bytes = test::Assemble("text \"" + name + "\"\nclick");
    // Overwrites the scenario in memory from offset 1000; SetInx then makes the engine read its
    // operand there.
    std::copy(bytes.begin(), bytes.end(), e().script.snx.begin() + 1000);
    SetInx(e(), 1000);
    // Clears any wait left over, then calls the instruction directly, so that no tick is spent on
    // the first call and Finish counts only the ticks of the change.
    e().shell.MainProc = nullptr;
    MeshOutProc.run(e());
  }
  // Ticks until the change is over; returns the wait state after each tick.
  std::vector<std::string> Finish() {
    std::vector<std::string> seen;
    // A change that never ends stops at 100 entries and fails the caller's checks instead of
    // hanging; the longest one expected here takes 27.
    while (e().shell.MainProc && seen.size() < 100) {
      h_->Tick();
      seen.push_back(e().shell.MainProc ? e().shell.MainProc->name : "");
    }
    return seen;
  }
  void Show(const std::string& name) {
    Start(name);
    Finish();
  }
};

TEST_F(Transition, PhasesTakeThirteenTicksOrTwoWithCtrlAlone) {
  // Only sft equal to 2 is quick: 3 and 7 contain that bit too, yet run at full length. The total
  // is covering, one tick for the swap, and uncovering: 13 + 1 + 13 = 27, or 2 + 1 + 2 = 5.
  const struct {
    int sft;
    int carried;
    int cover_ticks;
    int total_ticks;
  } cases[] = {
      {0, 0, 13, 27}, {0, 15, 13, 27}, {2, 0, 2, 5}, {3, 0, 13, 27}, {7, 0, 13, 27},
  };
  for (const auto& c : cases) {
    e().gfx.cgacc = static_cast<std::uint8_t>(c.carried);
    e().shell.sft = c.sft;
    Start("RED");
    EXPECT_EQ(e().shell.MainProc, &MeshOutProc);
    EXPECT_FALSE(e().shell.CGHoldEnable);
    const auto seen = Finish();
    ASSERT_EQ(static_cast<int>(seen.size()), c.total_ticks) << c.sft;
    // Entry i is the state after tick i + 1. With 13 covering ticks, entry 11 still waits in
    // MeshOutProc, the 13th tick leaves SwapProc at entry 12, and the swap leaves MeshInProc at
    // entry 13.
    EXPECT_EQ(seen[c.cover_ticks - 2], "MeshOutProc");
    EXPECT_EQ(seen[c.cover_ticks - 1], "SwapProc");
    EXPECT_EQ(seen[c.cover_ticks], "MeshInProc");
    EXPECT_EQ(seen.back(), "");
    EXPECT_TRUE(e().shell.CGHoldEnable);
  }
}

TEST_F(Transition, ACarriedFractionOfTwelveTakesTwoStepsInTheFirstTick) {
  // The value is 60, of which the low four bits, 12, survive. The results fit 20 sixteenths of a
  // step a tick: 12 + 20 = 32, two whole steps with nothing over.
  e().gfx.cgacc = 12 + 16 * 3;  // only the fraction carries over
  Start("RED");
  h_->Tick();
  EXPECT_EQ(e().gfx.cgstep, 2);
  EXPECT_EQ(e().gfx.cgacc, 0);
}

TEST_F(Transition, PassesThroughBlackOrWhiteAndEndsWithThePicture) {
  for (bool white : {false, true}) {
    Show("SMALL");
    e().gfx.cgwhite = white;
    // Showing SMALL may leave a fraction behind; from zero the first tick takes exactly one step,
    // which the count below relies on.
    e().gfx.cgacc = 0;
    Start("RED");
    const Rect old_rect{0, 0, 64, 48};
    // Covering: one sixteenth of the pixels per step.
    h_->Tick();
    const Color through = white ? kWhite : kBlack;
    // 64 x 48 is 3072 pixels, so one step covers 192 of them.
    EXPECT_EQ(CountOf(e().gfx.IMG, old_rect, through), 64 * 48 / 16);
    while (e().shell.MainProc == &MeshOutProc) h_->Tick();
    EXPECT_TRUE(Uniform(e().gfx.IMG, old_rect, through)) << white;
    h_->Tick();  // the swap
    EXPECT_EQ(e().gfx.cgrect, (Rect{0, 0, 640, 480}));
    EXPECT_TRUE(Uniform(e().gfx.IMG, e().gfx.cgrect, through));
    h_->Tick();  // the first uncovering step opens one dot in each 4 x 4 cell
    // 19200 red pixels here and 288000 still covered below add up to all 307200.
    EXPECT_EQ(CountOf(e().gfx.IMG, e().gfx.cgrect, kRedPic), 640 * 480 / 16);
    EXPECT_EQ(CountOf(e().gfx.IMG, e().gfx.cgrect, through), 640 * 480 * 15 / 16);
    Finish();
    EXPECT_TRUE(Uniform(e().gfx.IMG, e().gfx.cgrect, kRedPic));
    EXPECT_TRUE(Uniform(e().gfx.BMP, e().gfx.cgrect, kRedPic));
    // The change has to hand BMP back with its plain copy mode and white brush, whatever it used
    // on the way.
    EXPECT_EQ(e().gfx.BMP.copy_mode, CopyMode::SrcCopy);
    EXPECT_EQ(e().gfx.BMP.brush_color, kWhite);
  }
}

TEST_F(Transition, FramedPicturesSitInTheFrameWithTheStatusColumn) {
  const struct {
    const char* name;
    bool framed;
    bool stsmode;
    Rect rect;
  } cases[] = {
      {"_CGPIC", true, false, {8, 8, 504, 472}}, {"_cgpic", true, true, {8, 8, 504, 472}},
      {"_CgPiC", true, false, {8, 8, 504, 472}}, {"SMALL", false, false, {0, 0, 64, 48}},
      {"_C", false, false, {0, 0, 32, 16}},
  };
  game_.Picture("_C", 32, 16, kBluePic);
  for (const auto& c : cases) {
    // Fills the whole area with red first, so that anything a smaller picture fails to clear shows
    // up in the checks.
    Show("RED");
    e().gfx.stsmode = c.stsmode;
    Show(c.name);
    const Surface& bmp = e().gfx.BMP;
    const Surface& img = e().gfx.IMG;
    EXPECT_EQ(e().gfx.cgrect, c.rect) << c.name;
    EXPECT_EQ(img.Pixel(c.rect.Left, c.rect.Top), Rgb24(kBluePic));
    if (c.framed) {
      const Color frame = c.stsmode ? kFrame2 : kFrame1;
      EXPECT_EQ(img.Pixel(2, 2), Rgb24(frame)) << c.name;
      EXPECT_EQ(img.Pixel(613, 80), Rgb24(kTroughColour));  // a gauge of the column
      // The mesh stays inside the picture: the frame beside it is never dotted.
      EXPECT_TRUE(Uniform(bmp, {504, 8, 508, 476}, frame));
      EXPECT_TRUE(Uniform(bmp, {8, 472, 508, 476}, frame));
    } else {
      EXPECT_EQ(img.Pixel(300, 300), 0) << c.name;  // the rest stays black
      EXPECT_TRUE(Uniform(bmp, {c.rect.Right, 0, c.rect.Right + 4, 60}, kBlack));
    }
  }
}

TEST_F(Transition, ASmallPictureAfterASmallOneLeavesTheRestAlone) {
  Show("SMALL");
  // Paints everything outside the 64 x 48 corner in a marker colour; if the second change cleared
  // or redrew more than its picture, the marker would be gone.
  e().gfx.BMP.brush_color = kFrame1;
  e().gfx.BMP.FillRect({64, 0, 640, 480});
  e().gfx.BMP.FillRect({0, 48, 64, 480});
  e().gfx.BMP.brush_color = kWhite;
  Show("SMALL");
  EXPECT_TRUE(Uniform(e().gfx.BMP, {64, 0, 640, 480}, kFrame1));
  EXPECT_TRUE(Uniform(e().gfx.BMP, {0, 48, 64, 480}, kFrame1));
  EXPECT_TRUE(Uniform(e().gfx.IMG, {0, 0, 64, 48}, kBluePic));
}

TEST_F(Transition, AnEmptyNameShowsTheCurrentPictureAgainFromItsFile) {
  Show("RED");
  // Replacing the file under the same name tells a fresh load from a copy kept in memory.
  game_.Picture("RED", 640, 480, kBluePic);  // the file now holds another picture
  Show("");
  EXPECT_EQ(e().gfx.cgname, "RED");
  EXPECT_TRUE(Uniform(e().gfx.IMG, {0, 0, 640, 480}, kBluePic));
}

TEST_F(Transition, AMissingPictureIsPassedOverSilently) {
  Show("SMALL");
  // The order matters: NOPE clears the current name, which leaves the empty name nothing to fall
  // back on. The rectangle and pixels of SMALL stay although its name is gone.
  for (const char* name : {"NOPE", ""}) {  // the second: an empty name with no current one
    Show(name);
    EXPECT_TRUE(h_->dialogs.shown.empty()) << name;
    EXPECT_EQ(e().gfx.cgname, "");
    EXPECT_EQ(e().gfx.cgrect, (Rect{0, 0, 64, 48}));
    EXPECT_TRUE(Uniform(e().gfx.IMG, {0, 0, 64, 48}, kBluePic));
  }
}

TEST_F(Transition, LongNamesKeepTheirFirstSixteenBytes) {
  Start("ABCDEFGHIJKLMNOPQRST");
  // No such file: the name is cleared, but only after being cut.
  EXPECT_EQ(e().gfx.cgname, "");
  game_.Picture("ABCDEFGHIJKLMNOP", 16, 16, kRedPic);
  // Now a file exists under the first sixteen letters, A to P, so the cut name is found and kept.
  Start("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(e().gfx.cgname, "ABCDEFGHIJKLMNOP");
}

TEST_F(Transition, TheInstructionReadsItsNameAndTheScenarioGoesOnAfterIt) {
  game_.ScenarioSource("INIT", "picture \"RED\"\nclick");
  auto h = test::StartEngine(game_);
  h->Tick();
  EXPECT_EQ(h->engine.shell.MainProc, &MeshOutProc);
  // The name operand is read on the first call, so the position is already past it while the
  // change still runs.
  EXPECT_EQ(h->engine.script.inx, 5);
  // The tick above only started the change, so the full 27 follow. The click is not reached in the
  // last of them but in the tick after.
  for (int i = 0; i < 27; ++i) h->Tick();
  EXPECT_EQ(h->engine.shell.MainProc, nullptr);
  h->Tick();
  EXPECT_STREQ(h->engine.shell.MainProc->name, "ClickWaitProc");
}

}  // namespace
}  // namespace tamrik
