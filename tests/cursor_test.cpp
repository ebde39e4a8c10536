#include "engine/graphics/cursor.h"

#include <gtest/gtest.h>

#include "engine/shell/controls.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

// Sprite n: an image of n x n pixels in a colour of its own, and its mask.
void WriteSprite(const test::GameFolder& game, int n, bool with_mask = true) {
  const auto dir = game.root() / "data" / "CURSOR";
  test::WriteBmp(dir / CursorFileName(n, false), n, n, Rgb(n, 100, 200));
  if (with_mask) test::WriteBmp(dir / CursorFileName(n, true), n, n, kWhite);
}

class Cursor : public test::EngineTest {
 protected:
  void PrepareGame() override {
    for (int n = 1; n <= 7; ++n) WriteSprite(game_, n);
    WriteSprite(game_, 9, false);
  }
};

TEST(CursorFiles, NumbersHaveAtLeastTwoDigits) {
  EXPECT_EQ(CursorFileName(1, false), "CSR01.BMP");
  EXPECT_EQ(CursorFileName(1, true), "CSR01M.BMP");
  EXPECT_EQ(CursorFileName(12, false), "CSR12.BMP");
  EXPECT_EQ(CursorFileName(12, true), "CSR12M.BMP");
  EXPECT_EQ(CursorFileName(100, false), "CSR100.BMP");
  EXPECT_EQ(CursorFileName(100, true), "CSR100M.BMP");
}

TEST_F(Cursor, TheSpinLoadsItsSpriteAndDoubleClickGoesBackToOne) {
  e().controls["ConfigPanel"].visible = true;  // the player acts on the open panel
  e().controls["MouseSpin"].value = 7;
  LoadCursorSprite(e(), 7);
  ActOnControl(e(), "MouseSpin", ControlAction::Up);
  EXPECT_EQ(e().controls["MouseSpin"].value, 7);
  e().gfx.CursorNumber = 0;  // an arrow that changes nothing loads nothing
  ActOnControl(e(), "MouseSpin", ControlAction::Up);
  EXPECT_EQ(e().gfx.CursorNumber, 0);

  ActOnControl(e(), "MouseSpin", ControlAction::Down);
  EXPECT_EQ(e().gfx.CursorNumber, 6);
  EXPECT_EQ(e().gfx.SP0.Width(), 6);
  EXPECT_EQ(e().gfx.MS0.Width(), 6);

  SetSpinValue(e(), "MouseSpin", 4);
  ActOnControl(e(), "MouseSpin", ControlAction::DblClick);
  EXPECT_EQ(e().controls["MouseSpin"].value, 1);
  EXPECT_EQ(e().gfx.CursorNumber, 1);
  EXPECT_EQ(e().gfx.SP0.Width(), 1);
  EXPECT_TRUE(h_->dialogs.shown.empty());
}

TEST_F(Cursor, AMissingFileIsReportedAndThePreviousSpriteStays) {
  LoadCursorSprite(e(), 3);
  for (int n : {8, 9}) {  // 8: no image; 9: an image without its mask
    h_->dialogs.shown.clear();
    LoadCursorSprite(e(), n);
    EXPECT_EQ(e().gfx.CursorNumber, n);
    ASSERT_EQ(h_->dialogs.shown.size(), 1u) << n;
    EXPECT_NE(h_->dialogs.shown[0].text.find(CursorFileName(n, n == 9)), std::string::npos);
    EXPECT_EQ(e().gfx.SP0.Width(), 3) << n;
    EXPECT_EQ(e().gfx.MS0.Width(), 3) << n;
  }
}

TEST_F(Cursor, TheSpriteIsMaskedOverTheFrameAndRemovedAgain) {
  // A 4 x 4 sprite: an opaque 2 x 2 square at its top-left, transparent elsewhere.
  const auto dir = game_.root() / "data" / "CURSOR";
  Surface image(4, 4, kBlack), mask(4, 4, kWhite);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      image.SetPixel(x, y, kRed);
      mask.SetPixel(x, y, kBlack);
    }
  }
  test::WriteBmp(dir / "CSR20.BMP", image);
  test::WriteBmp(dir / "CSR20M.BMP", mask);
  LoadCursorSprite(e(), 20);
  e().gfx.BMP.Fill(kBlue);
  e().gfx.IMG.Fill(kBlue);
  h_->cursor.position = {192 + 637, 144 + 477};  // near the bottom-right corner
  h_->Tick();
  // The window shows the sprite; IMG equals BMP again after the tick.
  const Rect disp = e().gfx.Disp.AsRect();
  EXPECT_EQ(e().gfx.screen.Pixel(disp.Left + 637, disp.Top + 477), kRed & 0xFFFFFF);
  EXPECT_EQ(e().gfx.screen.Pixel(disp.Left + 639, disp.Top + 479), kBlue & 0xFFFFFF);
  EXPECT_EQ(e().gfx.IMG.Pixel(637, 477), kBlue & 0xFFFFFF);
}

}  // namespace
}  // namespace tamrik
