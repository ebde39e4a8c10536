// The 20 ms frame tick and the form's input handlers, which only record state for it.
#pragma once

namespace tamrik {

struct Engine;
enum class EngineKey;

// One tick: mouse mapping, picture view and settings panel, the wait state or the
// interpreter, cursor overlay, presentation, cursor removal, music repeat, click reset.
// A tick never starts while another is running.
void TimerTimer(Engine& e);

// msx, msy := the canvas position of a window pixel in the display mode in force
// (PicturePointAt: the original's rounding in the original mode, the pixel shown there in
// the fit modes), clamped to 0-639 and 0-479.
void MapMouse(Engine& e, int px, int py);

enum class MouseButton { Left, Right, Other };

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The modifier code of a key press: 1 Shift, 2 Ctrl, 3 Shift+Ctrl, 4 Alt, 7 all three,
// 0 for any other set.
int ModifierCode(Modifiers m);

// The button held down as a tick samples it: the one held now, else the one pressed since
// the last tick, so that a press released again before the tick (a tap, a quick click)
// still counts as held for that tick.
int HeldButton(const Engine& e);

void FormMouseDown(Engine& e, MouseButton button);
void FormMouseUp(Engine& e);
void FormKeyDown(Engine& e, Modifiers m);
void FormKeyUp(Engine& e);
// The mouse wheel turned by this many notches (positive: away from the player).
void FormWheel(Engine& e, int notches);
// A key of the engine's own features went down.
void FormEngineKey(Engine& e, EngineKey key);

}  // namespace tamrik
