// The real window reads a gamepad through SDL's game controller API: a virtual pad is
// plugged in and its A button picks a region of a picture; a message box the engine's tick
// shows is answered with it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "engine/shell/engine.h"
#include "engine/text/message.h"
#include "engine/text/pick.h"
#include "platform/qt/main_form.h"
#include "platform/qt/qt_dialogs.h"
#include "support/fixtures.h"
#include "support/slot_files.h"

namespace tamrik {
namespace {

using test::Cat;
using test::W;

TEST(SdlPads, AVirtualPadPluggedIntoTheWindowPicksWithA) {
  test::GameFolder game;
  test::WriteCursorSprites(game);
  game.Picture("MAP", 640, 480, col16[3]);
  game.Scenario("INIT", Cat({{48}, W(33), {'M', 'A', 'P', 0, 0, 0}, {22}}));
  auto h = test::StartEngine(game);
  ASSERT_TRUE(h->engine.shell.started);
  qt::MainForm form;  // starts SDL's controller subsystem
  form.Attach(h->engine);
  form.show();

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  form.StartTimer();
  const auto press_a = [&] {
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    QTest::qWait(60);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    QTest::qWait(60);
  };
  QTest::qWait(100);
  ASSERT_EQ(h->engine.shell.MainProc, &PickPressProc);
  press_a();  // shows the pick's one stop
  EXPECT_TRUE(h->engine.input.driven);
  EXPECT_EQ(h->engine.shell.MainProc, &PickPressProc);
  press_a();  // and picks it
  EXPECT_EQ(h->engine.script.work[33], 3);
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

TEST(SdlPads, AMessageBoxInTheEnginesTickIsAnsweredWithThePadAlone) {
  test::GameFolder game;
  test::WriteCursorSprites(game);
  game.Picture("MAP", 640, 480, col16[3]);
  game.Scenario("INIT", Cat({{48}, W(33), {'M', 'A', 'P', 0, 0, 0}, {22}}));
  auto h = test::StartEngine(game);
  ASSERT_TRUE(h->engine.shell.started);
  qt::MainForm form;
  form.Attach(h->engine);
  form.show();
  qt::QtDialogs dialogs(&form);
  dialogs.SetPadPresses([&form] { return form.TakePadPressesForBox(); });

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  form.StartTimer();
  QTest::qWait(100);
  // Presses made while the next box is open, at these times after it opens.
  const auto press = [&](int button, int at_ms) {
    QTimer::singleShot(at_ms, [=] { SDL_JoystickSetVirtualButton(joystick, button, 1); });
    QTimer::singleShot(at_ms + 60, [=] { SDL_JoystickSetVirtualButton(joystick, button, 0); });
  };
  bool unanswered = false;
  const auto ask = [&] {
    h->engine.shell.in_tick = true;  // as when the tick shows the box
    // A box the pad cannot answer is closed after 3 s, and the test fails.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      unanswered = true;
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    watchdog.start(3000);
    const DialogButton answer =
        dialogs.Show(DialogKind::Confirmation, "overwrite?", {DialogButton::Yes, DialogButton::No});
    h->engine.shell.in_tick = false;
    EXPECT_FALSE(std::exchange(unanswered, false)) << "the pad did not answer the box";
    return answer;
  };
  press(SDL_CONTROLLER_BUTTON_B, 150);
  EXPECT_EQ(ask(), DialogButton::No) << "B closes the box as its last button";
  press(SDL_CONTROLLER_BUTTON_A, 150);
  EXPECT_EQ(ask(), DialogButton::Yes) << "A presses the default button";
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 150);
  press(SDL_CONTROLLER_BUTTON_A, 350);
  EXPECT_EQ(ask(), DialogButton::No) << "the D-pad moves to the other button";
  QTest::qWait(150);
  EXPECT_FALSE(h->engine.input.driven) << "no press made in a box reaches the game";
  EXPECT_EQ(h->engine.shell.MainProc, &PickPressProc);
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace tamrik
