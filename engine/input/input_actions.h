// Keys and gamepad controls turned into the player's actions, and the actions into what
// the game reads: the pointer's place and the button states of the tick. No scenario and no
// other part of the engine sees anything but a mouse.
//
//   advance        Enter, Space / pad A     a left click where the pointer stands
//   menu           Escape, Backspace / B    a right click
//   fast-forward   Ctrl held / right shoulder held
//   backlog        Page Up / Y
//   auto-advance   A / X
//   options        F1 / Start               (the platform shows its options)
//   stops          arrows / D-pad, left stick: the pointer jumps between what can be chosen
//   controls       Tab, Shift+Tab: from control to control of a panel (a list is one)
//   free pointer   right stick
#pragma once

#include "engine/input/input_names.h"
#include "engine/input/pointer_stops.h"
#include "engine/platform/geometry.h"

namespace tamrik {

struct Engine;

enum class PlayerAction {
  Advance,
  Menu,
  Backlog,
  BacklogPageDown,
  AutoAdvance,
  Options,
  Up,
  Down,
  Left,
  Right,
  NextControl,
  PreviousControl,
};

// A key went down (auto-repeats included; the platform drops the repeats of the A key).
void PressKey(Engine& e, InputKey key);
// A pad button went down or up; the shoulder's fast-forward lasts while it is held.
void PressPadButton(Engine& e, PadButton button);
void ReleasePadButton(Engine& e, PadButton button);
// A stick's deflection, each axis from -1 to 1 (y positive towards the player). The left
// stick pushed past half way moves between stops (repeating while held); the right stick
// moves the pointer freely each tick.
void MovePadStick(Engine& e, PadStick stick, float x, float y);

void Act(Engine& e, PlayerAction action);

// Called at the start of each tick with the mouse's window place: sets the canvas pointer
// (msx, msy) from the driven pointer or the mouse, moves it with the right stick, repeats
// the left stick. Returns the window place the pointer stands at.
Point PointerForTick(Engine& e, Point mouse);

// The index of the stop the pointer stands at (the focused control in a panel), or -1.
int CurrentStop(const Engine& e, const std::vector<PointerStop>& stops);

// Whether the options were asked for since the last call.
bool TakeOptionsAsked(Engine& e);

}  // namespace tamrik
