/*
 * Builds the panel as named entries in e.controls and turns edits of them into engine state.
 * CreateConfigPanel adds the hidden panel first, then children that refer to their parent by name,
 * and binds handlers by the same names, so the strings in Add, On and the lookups have to agree.
 * The cursor and speed change handlers read the value held by the control and apply it, while the
 * double-click handlers only pass a preset to SetSpinValue. ExitButtonClick closes the panel and
 * clears the input state.
 */
#include "engine/save/config_panel.h"

#include "engine/graphics/cursor.h"
#include "engine/graphics/display.h"
#include "engine/music/music.h"
#include "engine/shell/engine.h"
#include "engine/shell/startup.h"

namespace tamrik {
namespace {

Control Make(const char* name, const char* parent, ControlKind kind, Rect bounds,
             const char* caption = "") {
  Control c;
  c.name = name;
  c.parent = parent;
  c.kind = kind;
  c.bounds = bounds;
  c.caption = caption;
  c.font.height = 13;
  return c;
}

// Turns a position and a size into the edges a Rect holds: At(296, 12, 48, 25) gives {296, 12,
// 344, 37}.
Rect At(int x, int y, int w, int h) {
  return {x, y, x + w, y + h};
}

Control Spin(const char* name, Rect bounds, int min, int max, int increment, int value, int tab) {
  Control c = Make(name, "ConfigPanel", ControlKind::SpinEdit, bounds);
  c.min_value = min;
  c.max_value = max;
  c.increment = increment;
  c.value = value;
  c.tab_order = tab;
  return c;
}

Control SmallLabel(const char* name, Rect bounds, const char* caption) {
  Control c = Make(name, "ConfigPanel", ControlKind::Label, bounds, caption);
  c.font = Font{12, kBlack, false, FontFace::ProportionalGothic};
  c.word_wrap = true;
  return c;
}

void ResoChanged(Engine& e) {
  ResoSpinChange(e);
}
void ResoDblClick(Engine& e) {
  SetSpinValue(e, "ResoSpin", 100);
}
void MouseChanged(Engine& e) {
  LoadCursorSprite(e, e.controls["MouseSpin"].value);
}
void MouseDblClick(Engine& e) {
  SetSpinValue(e, "MouseSpin", 1);
}
void SpeedDblClick(Engine& e) {
  SetSpinValue(e, "SpeedSpin", 32);
}

}  // namespace

// Reverses the setting, so 96 gives 32 and 16 gives 112. Zero passes through unchanged, so 0 and
// 128 both give 0.
int SpeedFromSetting(int v) {
  return v <= 0 ? v : 128 - v;
}

void SpeedSpinChange(Engine& e) {
  // Within the spin's limits of 0 to 128 the result is 0 to 127; a negative one would wrap in the
  // unsigned cast.
  e.text.msg.spd = static_cast<std::uint16_t>(SpeedFromSetting(e.controls["SpeedSpin"].value));
}

void ExitButtonClick(Engine& e) {
  HideSystemCursor(e);
  e.controls["ConfigPanel"].visible = false;
  e.shell.spf = true;
  e.shell.hold = false;
  e.shell.clk = e.shell.drg = e.shell.sft = 0;
  // Hiding the panel uncovers the window, which repaints itself.
  FormPaint(e);
}

void SetScaleLocked(Engine& e, bool locked) {
  // Stored first, since the update receives only the engine and not the new flag.
  e.gfx.scale_locked = locked;
  UpdateResoSpinEnabled(e);
}

void CreateConfigPanel(Engine& e) {
  Controls& c = e.controls;
  Control panel = Make("ConfigPanel", "", ControlKind::Panel, At(0, 0, 400, 148));
  panel.visible = false;
  c.Add(panel);
  c.Add(Make("ResoLabel", "ConfigPanel", ControlKind::Label, At(184, 16, 0, 0), "解 像 度 (％)"));
  c.Add(Spin("ResoSpin", At(296, 12, 48, 25), 50, 150, 5, 100, 2));
  c.Add(SmallLabel("UpDownLabel2", At(344, 12, 33, 25), "Large Small"));
  c.Add(Make("MouseLabel", "ConfigPanel", ControlKind::Label, At(184, 48, 0, 0), "マウスカーソル"));
  c.Add(Spin("MouseSpin", At(296, 44, 48, 25), 1, 7, 1, 1, 3));
  c.Add(SmallLabel("UpDownLabel3", At(346, 44, 9, 25), "+ -"));
  c.Add(Make("SpeedLabel", "ConfigPanel", ControlKind::Label, At(184, 80, 0, 0), "文章の表示速度"));
  // The step is negative: going from 96 to 80 raises the resulting speed value from 32 to 48.
  c.Add(Spin("SpeedSpin", At(296, 76, 48, 25), 0, 128, -16, 96, 1));
  c.Add(SmallLabel("UpDownLabel1", At(344, 76, 33, 25), "Fast Slow"));
  Control group =
      Make("SoundGroupBox", "ConfigPanel", ControlKind::GroupBox, At(24, 8, 145, 97), "音源設定");
  group.tab_order = 4;
  c.Add(group);
  const struct {
    const char* name;
    const char* caption;
    int y;
  } radios[] = {{"WaveBtn", "  ＷＡＶＥ  ", 24},
                {"MidiBtn", "ＭＩＤＩ(SC55)", 40},
                {"MidiBtn2", "ＭＩＤＩ(SC88)", 56},
                {"MuteBtn", "  音源なし  ", 72}};
  for (const auto& r : radios) {
    // These bounds are relative to the group box, not the panel: x = 16 would lie left of the box,
    // which starts at 24.
    Control radio =
        Make(r.name, "SoundGroupBox", ControlKind::RadioButton, At(16, r.y, 121, 17), r.caption);
    // Only the first row has y = 24, so WaveBtn alone starts checked.
    radio.checked = r.y == 24;
    c.Add(radio);
    c.On(r.name, ControlAction::Click, MidiBtnClick);
  }
  Control end =
      Make("EndButton", "ConfigPanel", ControlKind::Button, At(24, 108, 89, 22), "ゲーム終了");
  end.tab_order = 5;
  c.Add(end);
  Control ok = Make("ExitButton", "ConfigPanel", ControlKind::Button, At(288, 108, 88, 22), "ＯＫ");
  // By tab number the order is OK, speed, scale, cursor, sound group, quit.
  ok.tab_order = 0;
  c.Add(ok);
  Control notice = Make("MorvaneLabel1", "ConfigPanel", ControlKind::Label, At(146, 131, 248, 11),
                        kRightsNotice);
  notice.font = Font{11, kSilver, false, FontFace::Gothic};
  c.Add(notice);

  c.On("ResoSpin", ControlAction::Change, ResoChanged);
  c.On("ResoSpin", ControlAction::DblClick, ResoDblClick);
  c.On("MouseSpin", ControlAction::Change, MouseChanged);
  c.On("MouseSpin", ControlAction::DblClick, MouseDblClick);
  c.On("SpeedSpin", ControlAction::Change, SpeedSpinChange);
  c.On("SpeedSpin", ControlAction::DblClick, SpeedDblClick);
  c.On("SoundGroupBox", ControlAction::Click, MidiBtnClick);
  c.On("EndButton", ControlAction::Click, EndButtonClick);
  c.On("ExitButton", ControlAction::Click, ExitButtonClick);
}

}  // namespace tamrik
