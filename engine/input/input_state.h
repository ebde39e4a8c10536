// The state of the pointer as keys and a gamepad drive it.
#pragma once

#include "engine/platform/geometry.h"

namespace tamrik {

enum class InputDirection { None, Up, Down, Left, Right };

struct InputState {
  bool driven = false;  // keys or a pad placed the pointer; the mouse's place is not used
  Point pointer;        // the driven pointer, in canvas pixels
  Point mouse_seen;     // the mouse's window place when the keys took over; a move ends it
  float right_x = 0, right_y = 0;  // right stick deflection, -1 to 1 (y down)
  InputDirection left = InputDirection::None;  // where the left stick is pushed
  int left_ticks = 0;        // ticks the left stick has been pushed that way
  bool pad_fast = false;     // the fast-forward button is held
  bool options_asked = false;  // the options button was pressed; the platform shows them
};

}  // namespace tamrik
