#include "engine/input/input_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/display_layout.h"
#include "engine/shell/engine.h"
#include "engine/shell/tick.h"

namespace tamrik {
namespace {

constexpr float kStickPush = 0.5f;      // left stick: past this it acts as the D-pad
constexpr float kStickDeadZone = 0.2f;  // right stick: below this it rests
constexpr float kPointerSpeed = 12.0f;  // right stick: canvas pixels a tick at full deflection
constexpr int kRepeatDelay = 20;        // left stick: ticks before it repeats (0.4 s)
constexpr int kRepeatEvery = 6;         // and then every 0.12 s

constexpr int kCanvasRight = 639;
constexpr int kCanvasBottom = 479;

Point ClampToCanvas(Point p) {
  return {std::clamp(p.x, 0, kCanvasRight), std::clamp(p.y, 0, kCanvasBottom)};
}

// The pointer leaves the mouse's place and stays where keys put it until the mouse moves.
void DriveTo(Engine& e, Point canvas) {
  InputState& in = e.input;
  if (!in.driven) in.mouse_seen = e.platform.cursor->Position();
  in.driven = true;
  in.pointer = ClampToCanvas(canvas);
}

void GoToStop(Engine& e, const PointerStop& stop) {
  if (stop.control.empty()) {
    DriveTo(e, stop.at);
    return;
  }
  e.controls.focus = stop.control;
  // Moving onto a line of a list selects it, as a click on it does.
  if (stop.item >= 0)
    ActOnControl(e, stop.control, ControlAction::Select, std::to_string(stop.item));
}

void Click(Engine& e, MouseButton button) {
  FormMouseDown(e, button);
  FormMouseUp(e);
}

// Advance on a panel's stop acts on its control as a click does; a list's line is taken as
// a double click takes it.
void ActOnStop(Engine& e, const PointerStop& stop) {
  const Control* c = e.controls.Find(stop.control);
  if (!c) return;
  switch (c->kind) {
    case ControlKind::Button:
    case ControlKind::RadioButton:
      ActOnControl(e, stop.control, ControlAction::Click);
      break;
    case ControlKind::ListBox:
      ActOnControl(e, stop.control, ControlAction::DblClick);
      break;
    case ControlKind::SpinEdit:
      ActOnControl(e, stop.control, ControlAction::Up);
      break;
    default:  // an edit takes its text from the input method or the on-screen keyboard
      break;
  }
}

void Advance(Engine& e) {
  const std::vector<PointerStop> stops = PointerStops(e);
  const bool panel = !stops.empty() && !stops.front().control.empty();
  const int current = CurrentStop(e, stops);
  if (panel) {
    if (current >= 0) {
      ActOnStop(e, stops[current]);
    } else {
      GoToStop(e, stops.front());
    }
    return;
  }
  // Where something can be chosen and the pointer is the mouse's, the first press only
  // shows the first choice, so that no key picks what the player has not seen.
  if (!stops.empty() && !e.input.driven) {
    GoToStop(e, stops.front());
    return;
  }
  Click(e, MouseButton::Left);
}

void Move(Engine& e, InputDirection direction) {
  const bool vertical = direction == InputDirection::Up || direction == InputDirection::Down;
  if (vertical) FormEngineKey(e, direction == InputDirection::Up ? EngineKey::Up : EngineKey::Down);
  if (e.backlog.open) return;  // the backlog scrolls with them
  const std::vector<PointerStop> stops = PointerStops(e);
  if (stops.empty()) return;
  const int current = CurrentStop(e, stops);
  const int n = static_cast<int>(stops.size());
  if (current >= 0 && !vertical) {
    // Left and right turn a spin edit's value.
    const Control* c =
        stops[current].control.empty() ? nullptr : e.controls.Find(stops[current].control);
    if (c && c->kind == ControlKind::SpinEdit) {
      ActOnControl(e, c->name,
                   direction == InputDirection::Right ? ControlAction::Up : ControlAction::Down);
      return;
    }
  }
  const bool forward = direction == InputDirection::Down || direction == InputDirection::Right;
  const int next = current < 0 ? (forward ? 0 : n - 1) : (current + (forward ? 1 : n - 1)) % n;
  GoToStop(e, stops[next]);
}

// Tab and Shift+Tab: the next or previous control of the panel in its tab order, wrapping
// around; a list counts once and is entered at its chosen line, else its first. Outside a
// panel each stop is its own.
void MoveByControl(Engine& e, bool forward) {
  if (e.backlog.open) return;
  const std::vector<PointerStop> stops = PointerStops(e);
  if (stops.empty()) return;
  const int n = static_cast<int>(stops.size());
  int current = CurrentStop(e, stops);
  if (current < 0 && !e.controls.focus.empty()) {
    // A list with the focus and no line chosen stands where its lines do.
    for (int i = 0; i < n; ++i) {
      if (stops[i].control == e.controls.focus) {
        current = i;
        break;
      }
    }
  }
  const auto same_control = [&](int a, int b) {
    return !stops[a].control.empty() && stops[a].control == stops[b].control;
  };
  int next = forward ? 0 : n - 1;
  if (current >= 0) {
    next = current;
    do {
      next = (next + (forward ? 1 : n - 1)) % n;
    } while (next != current && same_control(next, current));
  }
  if (stops[next].item >= 0) {
    const Control* list = e.controls.Find(stops[next].control);
    const int line = list && list->item_index >= 0 ? list->item_index : 0;
    for (int i = 0; i < n; ++i) {
      if (same_control(i, next) && stops[i].item == line) {
        next = i;
        break;
      }
    }
  }
  GoToStop(e, stops[next]);
}

InputDirection DirectionOf(float x, float y) {
  if (std::fabs(x) < kStickPush && std::fabs(y) < kStickPush) return InputDirection::None;
  if (std::fabs(y) >= std::fabs(x)) return y < 0 ? InputDirection::Up : InputDirection::Down;
  return x < 0 ? InputDirection::Left : InputDirection::Right;
}

// Each axis past the dead zone, rescaled so that movement starts from zero at its edge.
float Speed(float v) {
  const float a = std::fabs(v);
  if (a < kStickDeadZone) return 0;
  const float s = (std::min(a, 1.0f) - kStickDeadZone) / (1 - kStickDeadZone) * kPointerSpeed;
  return v < 0 ? -s : s;
}

}  // namespace

int CurrentStop(const Engine& e, const std::vector<PointerStop>& stops) {
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const PointerStop& s = stops[i];
    if (!s.control.empty()) {
      if (s.control != e.controls.focus) continue;
      const Control* c = e.controls.Find(s.control);
      if (s.item < 0 || (c && c->item_index == s.item)) return static_cast<int>(i);
    } else if (e.input.driven && e.input.pointer.x == s.at.x && e.input.pointer.y == s.at.y) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Act(Engine& e, PlayerAction action) {
  switch (action) {
    case PlayerAction::Advance:
      Advance(e);
      break;
    case PlayerAction::Menu:
      // A panel is left by its own buttons; a right click there would reach the game below.
      if (!ActivePanel(e)) Click(e, MouseButton::Right);
      break;
    case PlayerAction::Backlog:
      FormEngineKey(e, EngineKey::PageUp);
      break;
    case PlayerAction::BacklogPageDown:
      FormEngineKey(e, EngineKey::PageDown);
      break;
    case PlayerAction::AutoAdvance:
      FormEngineKey(e, EngineKey::AutoAdvance);
      break;
    case PlayerAction::Options:
      e.input.options_asked = true;
      break;
    case PlayerAction::Up:
      Move(e, InputDirection::Up);
      break;
    case PlayerAction::Down:
      Move(e, InputDirection::Down);
      break;
    case PlayerAction::Left:
      Move(e, InputDirection::Left);
      break;
    case PlayerAction::Right:
      Move(e, InputDirection::Right);
      break;
    case PlayerAction::NextControl:
      MoveByControl(e, true);
      break;
    case PlayerAction::PreviousControl:
      MoveByControl(e, false);
      break;
  }
}

void PressKey(Engine& e, InputKey key) {
  switch (key) {
    case InputKey::Enter:
    case InputKey::Space:
      Act(e, PlayerAction::Advance);
      break;
    case InputKey::Escape:
      // Escape also closes the backlog, as it always has.
      FormEngineKey(e, EngineKey::Escape);
      if (!e.backlog.open) Act(e, PlayerAction::Menu);
      break;
    case InputKey::Backspace:
      Act(e, PlayerAction::Menu);
      break;
    case InputKey::Up:
      Act(e, PlayerAction::Up);
      break;
    case InputKey::Down:
      Act(e, PlayerAction::Down);
      break;
    case InputKey::Left:
      Act(e, PlayerAction::Left);
      break;
    case InputKey::Right:
      Act(e, PlayerAction::Right);
      break;
    case InputKey::PageUp:
      Act(e, PlayerAction::Backlog);
      break;
    case InputKey::PageDown:
      Act(e, PlayerAction::BacklogPageDown);
      break;
    case InputKey::A:
      Act(e, PlayerAction::AutoAdvance);
      break;
    case InputKey::Tab:
      Act(e, PlayerAction::NextControl);
      break;
    case InputKey::BackTab:
      Act(e, PlayerAction::PreviousControl);
      break;
  }
}

void PressPadButton(Engine& e, PadButton button) {
  switch (button) {
    case PadButton::A:
      Act(e, PlayerAction::Advance);
      break;
    case PadButton::B:
      // In the backlog the menu button leaves it, as the right click does.
      Act(e, PlayerAction::Menu);
      break;
    case PadButton::X:
      Act(e, PlayerAction::AutoAdvance);
      break;
    case PadButton::Y:
      Act(e, PlayerAction::Backlog);
      break;
    case PadButton::Start:
      Act(e, PlayerAction::Options);
      break;
    case PadButton::RightShoulder:
      e.input.pad_fast = true;
      FormKeyDown(e, Modifiers{false, true, false});
      break;
    case PadButton::DpadUp:
      Act(e, PlayerAction::Up);
      break;
    case PadButton::DpadDown:
      Act(e, PlayerAction::Down);
      break;
    case PadButton::DpadLeft:
      Act(e, PlayerAction::Left);
      break;
    case PadButton::DpadRight:
      Act(e, PlayerAction::Right);
      break;
    case PadButton::Back:
    case PadButton::LeftShoulder:
      break;
  }
}

void ReleasePadButton(Engine& e, PadButton button) {
  if (button == PadButton::RightShoulder && e.input.pad_fast) {
    e.input.pad_fast = false;
    FormKeyUp(e);
  }
}

void MovePadStick(Engine& e, PadStick stick, float x, float y) {
  InputState& in = e.input;
  if (stick == PadStick::Right) {
    in.right_x = x;
    in.right_y = y;
    return;
  }
  const InputDirection now = DirectionOf(x, y);
  if (now == in.left) return;
  in.left = now;
  in.left_ticks = 0;
  if (now != InputDirection::None) Move(e, now);
}

Point PointerForTick(Engine& e, Point mouse) {
  InputState& in = e.input;
  if (in.driven && (mouse.x != in.mouse_seen.x || mouse.y != in.mouse_seen.y)) in.driven = false;
  if (in.left != InputDirection::None) {
    ++in.left_ticks;
    if (in.left_ticks >= kRepeatDelay && (in.left_ticks - kRepeatDelay) % kRepeatEvery == 0) {
      Move(e, in.left);
    }
  }
  const float dx = Speed(in.right_x);
  const float dy = Speed(in.right_y);
  if (dx != 0 || dy != 0) {
    if (!in.driven) {
      MapMouse(e, mouse.x, mouse.y);
      DriveTo(e, {e.shell.msx, e.shell.msy});
    }
    DriveTo(e, {in.pointer.x + static_cast<int>(std::lround(dx)),
                in.pointer.y + static_cast<int>(std::lround(dy))});
  }
  if (!in.driven) {
    MapMouse(e, mouse.x, mouse.y);
    return mouse;
  }
  e.shell.msx = in.pointer.x;
  e.shell.msy = in.pointer.y;
  // The window pixel that points at it, by the display layout's mapping.
  return WindowPointOf(e.options.display, e.gfx.Disp.AsRect(),
                       {e.gfx.IMG.Width(), e.gfx.IMG.Height()}, in.pointer)
      .value_or(in.pointer);
}

bool TakeOptionsAsked(Engine& e) {
  const bool asked = e.input.options_asked;
  e.input.options_asked = false;
  return asked;
}

}  // namespace tamrik
