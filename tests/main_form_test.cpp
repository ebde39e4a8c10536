// The engine's real main window: what its mouse handlers give the tick.
#include <gtest/gtest.h>

#include <QTest>

#include "engine/script/image.h"
#include "engine/shell/engine.h"
#include "engine/text/choice.h"
#include "engine/text/message.h"
#include "engine/text/pick.h"
#include "platform/qt/main_form.h"
#include "support/fixtures.h"
#include "support/slot_files.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::W;

class MainFormInput : public testing::Test {
 protected:
  void SetUp() override {
    test::WriteCursorSprites(game_);
    game_.Picture("MAP", 640, 480, col16[3]);
    // A pick into work[33], a click wait, a choice of two lines into work[9], a click wait.
    game_.Scenario("INIT", Cat({{48}, W(33), {'M', 'A', 'P', 0, 0, 0},
                                {22},
                                {23}, W(9), {'o', 'n', 'e', 0, 't', 'w', 'o', 0, 0},
                                {22}}));
    h_ = test::StartEngine(game_);
    ASSERT_TRUE(h_->engine.shell.started);
    form_.Attach(h_->engine);
    form_.show();
  }
  Engine& e() { return h_->engine; }
  std::string Waiting() { return e().shell.MainProc ? e().shell.MainProc->name : ""; }
  // A tap: the button goes down and up again on the window between two ticks.
  void Tap() {
    QTest::mousePress(&form_, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&form_, Qt::LeftButton, {}, QPoint(20, 20));
  }

  test::GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;
  qt::MainForm form_;
};

TEST_F(MainFormInput, ATapWithinOneTickReachesAPickAClickWaitAndAChoice) {
  h_->Tick();
  ASSERT_EQ(Waiting(), "PickPressProc");
  Tap();
  h_->Tick();  // the tap counts as held for this tick
  EXPECT_EQ(Waiting(), "PickReleaseProc");
  h_->Tick();  // and as released for the next
  EXPECT_EQ(Waiting(), "");
  EXPECT_EQ(e().script.work[33], 3);

  h_->Tick();
  ASSERT_EQ(Waiting(), "ClickWaitProc");
  Tap();
  h_->Tick();
  EXPECT_EQ(Waiting(), "");

  h_->Tick();
  ASSERT_EQ(Waiting(), "ChoiceProc");
  const DispRect& d = e().gfx.Disp;
  h_->cursor.position = {d.Left + 100, d.Top + 380 + 19 + 5};  // the second line
  Tap();
  h_->Tick();
  EXPECT_EQ(e().script.work[9], 2);
  h_->Tick();
  EXPECT_EQ(Waiting(), "ClickWaitProc");
}

TEST_F(MainFormInput, AHeldPressStillPicksOnlyAtItsRelease) {
  h_->Tick();
  ASSERT_EQ(Waiting(), "PickPressProc");
  QTest::mousePress(&form_, Qt::LeftButton, {}, QPoint(20, 20));
  for (int i = 0; i < 3; ++i) {
    h_->Tick();
    EXPECT_EQ(Waiting(), "PickReleaseProc");
  }
  QTest::mouseRelease(&form_, Qt::LeftButton, {}, QPoint(20, 20));
  h_->Tick();
  EXPECT_EQ(Waiting(), "");
  EXPECT_EQ(e().script.work[33], 3);
}

}  // namespace
}  // namespace tamrik
