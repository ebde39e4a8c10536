// One rule for a pad in any modal box, on every front end: a message box, the options screen,
// the page's menu. A presses the control that has the focus (in a message box without one,
// its first button); B and Start close the box without an answer (a message box takes its
// last button: Cancel, No or OK); up and down move the focus through the box's controls in
// their order; right and left raise and lower the focused control's value, and move the
// focus on and back where the control has no value (a button).
#pragma once

#include "engine/input/input_names.h"

namespace tamrik {

enum class ModalPadAction { None, Press, Close, Next, Previous, Raise, Lower };

constexpr ModalPadAction ModalPadActionOf(PadButton button) {
  switch (button) {
    case PadButton::A:
      return ModalPadAction::Press;
    case PadButton::B:
    case PadButton::Start:
      return ModalPadAction::Close;
    case PadButton::DpadDown:
      return ModalPadAction::Next;
    case PadButton::DpadUp:
      return ModalPadAction::Previous;
    case PadButton::DpadRight:
      return ModalPadAction::Raise;
    case PadButton::DpadLeft:
      return ModalPadAction::Lower;
    default:
      return ModalPadAction::None;
  }
}

}  // namespace tamrik
