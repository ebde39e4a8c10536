// The real window reads a gamepad through SDL's game controller API: a virtual pad is
// plugged in and its A button picks a region of a picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QTest>

#include "engine/shell/engine.h"
#include "engine/text/message.h"
#include "engine/text/pick.h"
#include "platform/qt/main_form.h"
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

}  // namespace
}  // namespace tamrik
