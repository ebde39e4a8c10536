// The real window reads a gamepad through SDL's game controller API: a virtual pad is
// plugged in and its A button picks a region of a picture; a message box the engine's tick
// shows is answered with it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/shell/engine.h"
#include "engine/text/message.h"
#include "engine/text/pick.h"
#include "platform/qt/main_form.h"
#include "platform/qt/qt_dialogs.h"
#include "support/fixtures.h"
#include "support/slot_files.h"
#include "support/virtual_pad.h"

namespace tamrik {
namespace {

// A game waiting in a picture pick with one region, in the real window, and a virtual pad
// of the standard layout plugged in.
class SdlPads : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteCursorSprites(game_);
    game_.Picture("MAP", 640, 480, col16[3]);
    game_.ScenarioSource("INIT", "pick 33, \"MAP\", 0, 0\nclick");
    h_ = test::StartEngine(game_);
    ASSERT_TRUE(h_->engine.shell.started);
    form_.emplace();  // starts SDL's controller subsystem
    form_->Attach(h_->engine);
    form_->show();
    pad_.emplace();
    if (!pad_->error().empty()) GTEST_SKIP() << "no virtual joystick: " << pad_->error();
    form_->StartTimer();
    // The window's ticks open the pad plugged in; a press made before would not reach it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return SDL_GameControllerFromInstanceID(pad_->InstanceId()) &&
                 engine().shell.MainProc == &PickPressProc;
        },
        10000));
  }
  Engine& engine() { return h_->engine; }
  void Set(int button, bool down) { pad_->Set(button, down); }
  bool ReadDown(int button) { return pad_->ReadDown(button); }
  // Presses a button after at_ms and lets it go once the press has been read, then calls
  // then() once the release has been read: late timers on a loaded machine lose no press and
  // swap no two presses.
  void PressAt(int button, int at_ms, std::function<void()> then = {}) {
    QTimer::singleShot(at_ms, &*form_, [=, this] {
      Set(button, true);
      auto* watch = new QTimer(&*form_);
      QObject::connect(watch, &QTimer::timeout, [=, this, released = false]() mutable {
        if (!released && ReadDown(button)) {
          Set(button, false);
          released = true;
        } else if (released && !ReadDown(button)) {
          watch->deleteLater();
          if (then) then();
        }
      });
      watch->start(5);
    });
  }

  test::GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;
  std::optional<qt::MainForm> form_;
  std::optional<test::VirtualPad> pad_;
};

TEST_F(SdlPads, AVirtualPadPluggedIntoTheWindowPicksWithA) {
  const auto press_a = [&] {
    bool done = false;
    PressAt(SDL_CONTROLLER_BUTTON_A, 0, [&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    QTest::qWait(60);  // a tick or two after the release
  };
  press_a();  // shows the pick's one stop
  EXPECT_TRUE(engine().input.driven);
  EXPECT_EQ(engine().shell.MainProc, &PickPressProc);
  press_a();  // and picks it
  EXPECT_EQ(engine().script.work[33], 3);
}

TEST_F(SdlPads, AMessageBoxInTheEnginesTickIsAnsweredWithThePadAlone) {
  qt::QtDialogs dialogs(&*form_);
  dialogs.SetPadPresses([this] { return form_->TakePadPressesForBox(); });
  bool unanswered = false;
  const auto ask = [&] {
    engine().shell.in_tick = true;  // as when the tick shows the box
    // A box the pad cannot answer is closed after 10 s, and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      unanswered = true;
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    watchdog.start(10000);
    const DialogButton answer =
        dialogs.Show(DialogKind::Confirmation, "overwrite?", {DialogButton::Yes, DialogButton::No});
    engine().shell.in_tick = false;
    EXPECT_FALSE(std::exchange(unanswered, false)) << "the pad did not answer the box";
    return answer;
  };
  PressAt(SDL_CONTROLLER_BUTTON_B, 150);
  EXPECT_EQ(ask(), DialogButton::No) << "B closes the box as its last button";
  PressAt(SDL_CONTROLLER_BUTTON_START, 150);
  EXPECT_EQ(ask(), DialogButton::No) << "Start closes it too";
  PressAt(SDL_CONTROLLER_BUTTON_A, 150);
  EXPECT_EQ(ask(), DialogButton::Yes) << "A presses the default button";
  PressAt(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 150, [&] { PressAt(SDL_CONTROLLER_BUTTON_A, 50); });
  EXPECT_EQ(ask(), DialogButton::No) << "the D-pad moves to the other button";
  QTest::qWait(150);
  EXPECT_FALSE(engine().input.driven) << "no press made in a box reaches the game";
  EXPECT_EQ(engine().shell.MainProc, &PickPressProc);
}

TEST_F(SdlPads, StartOpensTheOptionsDialogAndBClosesItWithoutReachingTheGame) {
  QString open_dialog;
  bool closed_by_watchdog = false;
  PressAt(SDL_CONTROLLER_BUTTON_START, 0);
  // Once the dialog is open, B is pressed.
  QTimer opened;
  QObject::connect(&opened, &QTimer::timeout, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      open_dialog = dialog->objectName();
      opened.stop();
      PressAt(SDL_CONTROLLER_BUTTON_B, 0);
    }
  });
  opened.start(10);
  // A dialog the pad cannot close is closed after 10 s, and the test fails.
  QTimer::singleShot(10000, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      closed_by_watchdog = true;
      dialog->close();
    }
  });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !open_dialog.isEmpty() && !QApplication::activeModalWidget(); }, 12000));
  EXPECT_EQ(open_dialog, "OptionsDialog");
  EXPECT_FALSE(closed_by_watchdog) << "B did not close the options dialog";
  QTest::qWait(150);
  EXPECT_EQ(engine().shell.MainProc, &PickPressProc)
      << "no press made in the dialog reaches the game";
}

}  // namespace
}  // namespace tamrik
