// Auto-advance: a message's click wait ends by itself, as if the player clicked, after a
// delay of a base time plus a time per character typed since the previous wait. Only the
// click waits inside messages advance; choices, picks, name entry and panels still wait for
// the player. Any click turns it off until the player turns it on again with its key.
#pragma once

namespace tamrik {

struct Engine;
struct EngineOptions;

struct ReadingState {
  bool auto_on = false;  // auto-advance is running
  int typed = 0;         // characters typed since the last click wait ended
  int waited = 0;        // ticks the current click wait has lasted
};

// Ticks of 20 ms that a click wait lasts after this many characters (at least one).
int AutoAdvanceTicks(const EngineOptions& options, int typed);

// Called on every tick of a message's click wait: true when the wait is due to end.
bool AutoAdvanceDue(Engine& e);
// The click wait ended; the next one counts from here.
void AutoAdvanceWaitEnded(Engine& e);
// The auto-advance key: turns it on or off.
void ToggleAutoAdvance(Engine& e);

}  // namespace tamrik
