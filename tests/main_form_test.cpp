// The engine's real main window: what its mouse handlers give the tick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/script/image.h"
#include "engine/shell/controls.h"
#include "engine/shell/engine.h"
#include "engine/text/choice.h"
#include "engine/text/message.h"
#include "engine/text/pick.h"
#include "platform/qt/main_form.h"
#include "platform/qt/window_mode.h"
#include "support/engine_test.h"
#include "support/fixtures.h"
#include "support/slot_files.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::W;

class MainFormInput : public test::EngineTest {
 protected:
  void PrepareGame() override {
    test::WriteCursorSprites(game_);
    game_.Picture("MAP", 640, 480, col16[3]);
    game_.ScenarioSource("INIT", R"(
        pick 33, "MAP", 0, 0
        click
        choice 9, "one", "two"
        click)");
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    form_.Attach(h_->engine);
    form_.show();
  }
  std::string Waiting() { return e().shell.MainProc ? e().shell.MainProc->name : ""; }
  // A tap: the button goes down and up again on the window between two ticks.
  void Tap() {
    QTest::mousePress(&form_, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&form_, Qt::LeftButton, {}, QPoint(20, 20));
  }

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

TEST(MainFormMode, AltEnterGivesADesktopWindowOnTheScreenThatHoldsThePicture) {
  const test::SettingsFolderScope windir;
  test::GameFolder game;
  game.ScenarioSource("INIT", "click");
  auto h = test::StartEngine(game);
  {
    qt::MainForm form;  // no window file yet: full screen
    form.Attach(h->engine);
    form.ShowInMode();
    const QRect work = form.screen()->availableGeometry();
    EXPECT_TRUE(form.isFullScreen());

    QTest::keyClick(&form, Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_EQ(form.size(), QSize(640, 480));  // the picture at 100 %
    EXPECT_TRUE(work.contains(form.frameGeometry()));

    // A larger scale grows the window with the picture, about its centre; it never gets
    // smaller than that.
    const QPoint centre = form.geometry().center();
    SetSpinValue(h->engine, "ResoSpin", 110);
    form.StartTimer();
    // The window follows on the next tick; a busy machine may take a while to run it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.size() == QSize(704, 528); }, 5000))
        << form.size().width() << "x" << form.size().height();
    EXPECT_LE((form.geometry().center() - centre).manhattanLength(), 1);
    form.resize(400, 300);
    EXPECT_EQ(form.size(), QSize(704, 528));
    EXPECT_TRUE(work.contains(form.frameGeometry()));
    const QPoint at = form.geometry().topLeft();

    // Full screen and back: the same window at the same place.
    QTest::keyClick(&form, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(form.isFullScreen());
    QTest::keyClick(&form, Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_EQ(form.geometry(), QRect(at, QSize(704, 528)));
  }
  const qt::WindowMode kept = qt::LoadWindowMode();
  EXPECT_TRUE(kept.windowed);
  EXPECT_EQ(kept.width, 704);
}

// A scale whose picture the screen's work area cannot hold in a framed window sends the
// desktop window back to full screen, and a notice says why.
TEST(MainFormMode, APictureTooLargeForADesktopWindowGoesBackToFullScreenWithANotice) {
  if (QGuiApplication::primaryScreen()->availableGeometry().width() >= 960) {
    GTEST_SKIP() << "a screen this wide holds the picture at 150 %";
  }
  const test::SettingsFolderScope windir;
  test::GameFolder game;
  game.ScenarioSource("INIT", "click");
  auto h = test::StartEngine(game);
  {
    qt::MainForm form;
    form.Attach(h->engine);
    form.ShowInMode();
    QTest::keyClick(&form, Qt::Key_Return, Qt::AltModifier);
    ASSERT_FALSE(form.isFullScreen());
    // The notice is answered as soon as it shows.
    QString notice;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        notice = box->text();
        box->accept();
      }
    });
    answer.start(10);
    SetSpinValue(h->engine, "ResoSpin", 150);
    form.StartTimer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice.isEmpty(); }, 10000));
    EXPECT_TRUE(notice.startsWith("This screen is too small")) << notice.toStdString();
    EXPECT_TRUE(form.isFullScreen());
  }
  EXPECT_FALSE(qt::LoadWindowMode().windowed);
}

}  // namespace
}  // namespace tamrik
