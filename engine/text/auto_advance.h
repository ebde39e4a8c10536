// Auto-advance: a message's click wait ends by itself, as if the player clicked, after a
// delay of a base time plus a time per character typed since the previous wait. Only the
// click waits inside messages advance; choices, picks, name entry and panels still wait for
// the player.
//
// It has one state, the player's choice in the engine's options (the dialog's check box,
// AutoAdvance in the options file), which the auto-advance key turns on or off. A left
// click on a message while it runs pauses it (the player takes the reading back for now)
// without changing the choice; the key goes on from there. Clicks that answer anything but
// a message (the title's click wait, choices, picks, panels) leave it running, so a choice
// of "on" kept in the options file reads hands-free from the start.
#pragma once

namespace tamrik {

struct Engine;
struct EngineOptions;

struct ReadingState {
  bool paused = false;  // a click on a message paused the chosen auto-advance
  int typed = 0;        // characters typed since the last click wait ended
  int waited = 0;       // ticks the current click wait has lasted
};

// Ticks of 20 ms that a click wait lasts after this many characters (at least one).
int AutoAdvanceTicks(const EngineOptions& options, int typed);

// Auto-advance is chosen and not paused: message click waits end by themselves.
bool AutoAdvanceRunning(const Engine& e);
// Called on every tick of a message's click wait: true when the wait is due to end.
bool AutoAdvanceDue(Engine& e);
// The click wait ended; the next one counts from here.
void AutoAdvanceWaitEnded(Engine& e);
// The auto-advance key: a paused auto-advance goes on; otherwise the choice turns on or
// off, and the engine's options are marked as changed for the platform to keep.
void ToggleAutoAdvance(Engine& e);
// A mouse button went down: a left click on a message pauses a running auto-advance.
void AutoAdvanceClicked(Engine& e, bool left);

}  // namespace tamrik
