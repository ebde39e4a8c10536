/*
 * Drives the settings panel with control actions and mouse events and checks both the control
 * values and the engine state that follows from them. Spins are tested through their arrows,
 * through double clicks that go back to a default, and through SetSpinValue, which sets a value
 * directly and also works on a disabled spin. Several tests first put a marker value into the
 * engine state, so that a handler that ran without need would show by overwriting it. The scenario
 * locks and unlocks the scale around two click waits.
 */
#include "engine/save/config_panel.h"

#include <gtest/gtest.h>

#include "engine/shell/engine.h"
#include "engine/shell/tick.h"
#include "support/engine_test.h"
#include "support/fixtures.h"
#include "support/slot_files.h"

namespace tamrik {
namespace {

class ConfigPanel : public test::EngineTest {
 protected:
  void PrepareGame() override {
    test::WriteCursorSprites(game_);
    game_.ScenarioSource("INIT", "lockscale\nclick\nunlockscale\nclick");
  }
  // Two right clicks: the picture view, then the panel.
  void OpenByMouse() {
    // Each click is a press, a release and a tick, so the first one has taken effect before the
    // second arrives.
    for (int i = 0; i < 2; ++i) {
      FormMouseDown(e(), MouseButton::Right);
      FormMouseUp(e());
      h_->Tick();
    }
    // A failed ASSERT leaves only this helper; the calling test would run on.
    ASSERT_TRUE(e().controls["ConfigPanel"].visible);
  }
  void Act(const char* name, ControlAction action) { ActOnControl(e(), name, action); }
  int Value(const char* name) { return e().controls[name].value; }
};

TEST_F(ConfigPanel, TextSpeedFollowsTheSpinAndItsArrowsRunBackwards) {
  e().controls["ConfigPanel"].visible = true;
  Act("SpeedSpin", ControlAction::DblClick);
  EXPECT_EQ(Value("SpeedSpin"), 32);
  EXPECT_EQ(e().text.msg.spd, 96);

  SetSpinValue(e(), "SpeedSpin", 0);
  EXPECT_EQ(e().text.msg.spd, 0);
  // Above zero the text speed is 128 minus the setting: 16 gives 112 and 128 gives 0. Setting 0
  // also gives 0, so both ends of the spin share one speed.
  const int speeds[] = {112, 96, 80, 64, 48, 32, 16, 0};  // settings 16, 32 ... 128
  for (int i = 0; i < 8; ++i) {
    Act("SpeedSpin", ControlAction::Down);  // slower text: the value grows
    EXPECT_EQ(Value("SpeedSpin"), 16 * (i + 1));
    EXPECT_EQ(e().text.msg.spd, speeds[i]) << Value("SpeedSpin");
  }
  // At either end the arrows change nothing and run no handler.
  e().text.msg.spd = 77;
  // The speed for 128 is 0, so a handler that ran here would replace the 77.
  Act("SpeedSpin", ControlAction::Down);
  EXPECT_EQ(Value("SpeedSpin"), 128);
  EXPECT_EQ(e().text.msg.spd, 77);
  Act("SpeedSpin", ControlAction::Up);
  EXPECT_EQ(e().text.msg.spd, 16);
  SetSpinValue(e(), "SpeedSpin", 0);
  e().text.msg.spd = 77;
  Act("SpeedSpin", ControlAction::Up);
  EXPECT_EQ(Value("SpeedSpin"), 0);
  EXPECT_EQ(e().text.msg.spd, 77);
  // A setting below zero is passed through, not subtracted from 128, which would give 144.
  EXPECT_EQ(SpeedFromSetting(-16), -16);
}

TEST_F(ConfigPanel, ScaleAndCursorSpinsStepWithinTheirLimits) {
  OpenByMouse();
  for (int i = 0; i < 5; ++i) Act("ResoSpin", ControlAction::Down);
  EXPECT_EQ(Value("ResoSpin"), 75);
  // The canvas follows the percentage: 640 * 75 / 100 = 480 and 480 * 75 / 100 = 360.
  EXPECT_EQ(e().gfx.Disp.Width, 480);
  EXPECT_EQ(e().gfx.Disp.Height, 360);
  Act("ResoSpin", ControlAction::DblClick);
  EXPECT_EQ(Value("ResoSpin"), 100);
  EXPECT_EQ(e().gfx.Disp.Width, 640);
  EXPECT_EQ(e().gfx.Disp.Height, 480);
  SetSpinValue(e(), "ResoSpin", 150);
  Act("ResoSpin", ControlAction::Up);
  EXPECT_EQ(Value("ResoSpin"), 150);

  SetSpinValue(e(), "MouseSpin", 7);
  // Zero is no longer the number of the loaded sprite, so a reload of sprite 7 would show.
  e().gfx.CursorNumber = 0;
  Act("MouseSpin", ControlAction::Up);
  EXPECT_EQ(Value("MouseSpin"), 7);
  EXPECT_EQ(e().gfx.CursorNumber, 0);  // no reload
  Act("MouseSpin", ControlAction::Down);
  EXPECT_EQ(e().gfx.CursorNumber, 6);
  // The test sprites are as many pixels wide as their number, so the width tells which image was
  // really loaded.
  EXPECT_EQ(e().gfx.SP0.Width(), 6);
  SetSpinValue(e(), "MouseSpin", 4);
  Act("MouseSpin", ControlAction::DblClick);
  EXPECT_EQ(Value("MouseSpin"), 1);
  EXPECT_EQ(e().gfx.SP0.Width(), 1);
  EXPECT_TRUE(h_->dialogs.shown.empty());
}

TEST_F(ConfigPanel, ScaleLockOfTheScenarioHoldsAgainstThePanel) {
  h_->Tick();  // op 106, then a click wait
  e().controls["ConfigPanel"].visible = true;
  EXPECT_FALSE(e().controls["ResoSpin"].enabled);
  Act("ResoSpin", ControlAction::Up);
  Act("ResoSpin", ControlAction::DblClick);
  SetSpinValue(e(), "ResoSpin", 95);  // a slot's settings still reach it
  EXPECT_EQ(Value("ResoSpin"), 95);
  // 95 differs from the default of 100, so a double click that got past the lock would be seen.
  Act("ResoSpin", ControlAction::DblClick);
  EXPECT_EQ(Value("ResoSpin"), 95);

  e().controls["ConfigPanel"].visible = false;
  // The first tick takes this click and ends the wait; the second runs unlockscale, after which
  // one step up leads from 95 to 100.
  e().shell.clk = 1;
  h_->Tick();
  h_->Tick();  // op 105
  e().controls["ConfigPanel"].visible = true;
  Act("ResoSpin", ControlAction::Up);
  EXPECT_EQ(Value("ResoSpin"), 100);
}

TEST_F(ConfigPanel, DisabledSoundSourceCannotBeChosen) {
  e().controls["ConfigPanel"].visible = true;
  e().controls["WaveBtn"].enabled = false;
  e().controls["MidiBtn"].enabled = false;
  e().controls["MidiBtn2"].enabled = false;
  // A known choice to start from: a refused click must leave it checked, while an accepted one
  // must clear it.
  CheckRadio(e(), "MuteBtn");
  Act("MidiBtn", ControlAction::Click);
  Act("WaveBtn", ControlAction::Click);
  EXPECT_FALSE(e().controls["MidiBtn"].checked);
  EXPECT_FALSE(e().controls["WaveBtn"].checked);
  EXPECT_TRUE(e().controls["MuteBtn"].checked);
  e().controls["MidiBtn2"].enabled = true;
  Act("MidiBtn2", ControlAction::Click);
  EXPECT_TRUE(e().controls["MidiBtn2"].checked);
  EXPECT_FALSE(e().controls["MuteBtn"].checked);
}

TEST_F(ConfigPanel, OkReturnsToTheGame) {
  OpenByMouse();
  EXPECT_TRUE(h_->cursor.Visible());
  EXPECT_FALSE(e().shell.spf);
  // Set to a nonzero value so that the reset to 0 on closing can be seen.
  e().shell.sft = 2;
  Act("ExitButton", ControlAction::Click);
  EXPECT_FALSE(e().controls["ConfigPanel"].visible);
  EXPECT_FALSE(h_->cursor.Visible());
  EXPECT_TRUE(e().shell.spf);
  EXPECT_FALSE(e().shell.hold);
  EXPECT_EQ(e().shell.sft, 0);
}

TEST_F(ConfigPanel, EndButtonAsksBeforeEnding) {
  OpenByMouse();
  // The answer has to be queued before the click, because the question is asked and answered
  // inside Act.
  h_->dialogs.QueueAnswer(DialogButton::Cancel);
  Act("EndButton", ControlAction::Click);
  ASSERT_EQ(h_->dialogs.shown.size(), 1u);
  EXPECT_EQ(h_->dialogs.shown[0].text, "本当に終了するよ？");
  EXPECT_TRUE(e().controls["ConfigPanel"].visible);
  EXPECT_TRUE(h_->cursor.Visible());
  EXPECT_FALSE(e().shell.ended);
  h_->dialogs.QueueAnswer(DialogButton::OK);
  // Ending leaves Act by an exception, and the ended flag is already set when it arrives here.
  EXPECT_THROW(Act("EndButton", ControlAction::Click), ShutdownSignal);
  EXPECT_TRUE(e().shell.ended);
}

}  // namespace
}  // namespace tamrik
