/*
 * Drives the anime instruction through the engine tick by tick and recognises the frame on show by
 * the colour of single pixels. The fixture writes a strip of six plainly coloured frames and fills
 * both canvases with another colour. Start runs a small scenario up to the instruction, and Frames
 * then ticks until AnimeProc gives up MainProc, so Start has to come first.
 */
#include "engine/graphics/anime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/image.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;

constexpr Color kUnder = Rgb(30, 90, 30);

// Green stays 10 while kUnder has 90, so no frame can be mistaken for the canvas underneath.
Color FrameColour(int f) {
  return Rgb(40 * (f + 1), 10, 200 - 20 * f);
}

class Anime : public test::EngineTest {
 protected:
  void PrepareGame() override {
    // A strip of six frames, each in a colour of its own.
    Surface strip(256, 1152);
    for (int f = 0; f < 6; ++f) {
      strip.brush_color = FrameColour(f);
      strip.FillRect({0, 192 * f, 256, 192 * f + 192});
    }
    test::WriteBmp(game_.root() / "data" / "CG" / "BA05.BMP", strip);
  }
  void SetUp() override {
    // Stops here when the base set-up fails, before h_ is used.
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    h_->cursor.position = {0, 0};
    e().gfx.BMP.Fill(kUnder);
    e().gfx.IMG.Fill(kUnder);
    // A name that is not empty lets the tests see whether the instruction cleared it.
    e().gfx.cgname = "PIC";
  }

  // Runs the animation instruction with this strip number; the scenario then waits.
  void Start(std::uint8_t n) {
    const Bytes program = test::Assemble("anime " + std::to_string(n) + "\nclick");
    std::copy(program.begin(), program.end(), e().script.snx.begin() + 500);
    SetInx(e(), 500);
    e().shell.MainProc = nullptr;
    h_->Tick();
  }
  // The frame shown after each tick until the animation ends (-1: the frame underneath).
  std::vector<int> Frames() {
    std::vector<int> shown;
    // The limit ends the loop if the animation never does; the longest expected run is 72 ticks.
    while (e().shell.MainProc == &AnimeProc && shown.size() < 200) {
      h_->Tick();
      // This point lies inside the area the frames cover, and the mask below limits the comparison
      // to the low 24 bits.
      const std::int64_t c = e().gfx.IMG.Pixel(130, 100);
      int f = -1;
      for (int i = 0; i < 6; ++i) {
        if (c == (FrameColour(i) & 0xFFFFFF)) f = i;
      }
      shown.push_back(f);
    }
    return shown;
  }
};

// At 3 ticks a frame, 72 ticks show 24 frames, four rounds of the strip; at 1 tick they show
// twelve rounds. Tick 20 at 3 ticks a frame gives 20 / 3 = 6, and 6 % 6 is frame 0 again. The loop
// leaves out the last tick, which shows no frame.
TEST_F(Anime, FrameSequencesFollowTheKeys) {
  const struct {
    int sft;
    int ticks;
    int frame_ticks;  // ticks each frame stays
  } cases[] = {{0, 72, 3}, {2, 72, 1}, {7, 24, 1}, {3, 72, 3}};
  for (const auto& c : cases) {
    e().shell.sft = c.sft;
    Start(5);
    EXPECT_EQ(e().shell.MainProc, &AnimeProc);
    EXPECT_FALSE(e().shell.CGHoldEnable);
    EXPECT_EQ(e().gfx.cgname, "");
    const auto frames = Frames();
    ASSERT_EQ(static_cast<int>(frames.size()), c.ticks) << c.sft;
    for (int t = 0; t + 1 < c.ticks; ++t) {
      EXPECT_EQ(frames[t], t / c.frame_ticks % 6) << "sft " << c.sft << " tick " << t;
    }
    // The last tick puts the composed frame back.
    EXPECT_EQ(frames.back(), -1);
    EXPECT_EQ(e().gfx.IMG.Pixel(120, 92), kUnder & 0xFFFFFF);
    EXPECT_EQ(e().gfx.IMG.Pixel(375, 283), kUnder & 0xFFFFFF);
    EXPECT_EQ(e().shell.MainProc, nullptr);
    EXPECT_TRUE(e().shell.CGHoldEnable);
  }
}

// The covered area runs from 120 to 375 across and 92 to 283 down, which is 256 by 192, one frame
// of the strip. The pixels just outside it must keep the colour underneath.
TEST_F(Anime, FramesCoverTheMiddleOfTheCanvasOnly) {
  Start(5);
  h_->Tick();
  const Surface& img = e().gfx.IMG;
  EXPECT_EQ(img.Pixel(120, 92), FrameColour(0) & 0xFFFFFF);
  EXPECT_EQ(img.Pixel(375, 283), FrameColour(0) & 0xFFFFFF);
  EXPECT_EQ(img.Pixel(119, 92), kUnder & 0xFFFFFF);
  EXPECT_EQ(img.Pixel(376, 283), kUnder & 0xFFFFFF);
  EXPECT_EQ(img.Pixel(375, 284), kUnder & 0xFFFFFF);
  EXPECT_EQ(e().gfx.BMP.Pixel(200, 200), kUnder & 0xFFFFFF);  // the composed frame is kept
}

TEST_F(Anime, StripNamesHaveAtLeastTwoDigits) {
  test::WriteBmp(game_.root() / "data" / "CG" / "BA150.BMP", 256, 1152, kBlue);
  test::WriteBmp(game_.root() / "data" / "CG" / "BA00.BMP", 256, 1152, kRed);
  for (int n : {150, 0}) {
    Start(static_cast<std::uint8_t>(n));
    EXPECT_EQ(e().shell.MainProc, &AnimeProc) << n;
    // Plays the strip to its end, so that the next Start does not interrupt a running animation.
    Frames();
  }
  EXPECT_TRUE(h_->dialogs.shown.empty());
}

// The fixture writes only BA05.BMP, so strip 7 has no file. CGHoldEnable and cgname must come out
// as they do without an animation, whereas a strip that loads clears both.
TEST_F(Anime, AMissingStripIsReportedAndTheScenarioGoesOn) {
  Start(7);
  ASSERT_EQ(h_->dialogs.shown.size(), 1u);
  EXPECT_NE(h_->dialogs.shown[0].text.find("BA07.BMP"), std::string::npos);
  EXPECT_EQ(h_->dialogs.shown[0].kind, DialogKind::Error);
  // The interpreter went straight on to the click wait after the instruction.
  ASSERT_NE(e().shell.MainProc, nullptr);
  EXPECT_STREQ(e().shell.MainProc->name, "ClickWaitProc");
  EXPECT_TRUE(e().shell.CGHoldEnable);
  EXPECT_EQ(e().gfx.cgname, "PIC");
}

}  // namespace
}  // namespace tamrik
