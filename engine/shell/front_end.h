// What every front end runs the engine with, so that none of them writes these rules again:
// the frame timer's period and the run's own clock, the system cursor's display count, one
// call for a tick that says what the front end must do next, and the delivery of a player's
// event to an engine that may end inside it.
#pragma once

#include <cstdint>

#include "engine/shell/engine.h"

namespace tamrik {

// The frame timer's period.
inline constexpr int kTickMilliseconds = 20;

// The run's own clock: the milliseconds of the day after `tick` ticks from midnight, so that a
// run's random numbers repeat from run to run.
constexpr std::uint32_t RunClockMilliseconds(std::uint32_t tick) {
  return tick * static_cast<std::uint32_t>(kTickMilliseconds);
}

// The system cursor's display count: shown while it is 0 or more.
class CursorShowCount {
 public:
  // Counts one show (true) or hide (false); returns the new count.
  int Change(bool show) { return count_ += show ? 1 : -1; }
  bool Visible() const { return count_ >= 0; }

 private:
  int count_ = 0;
};

// What the front end must do after a tick. Unless the program ended, it then shows the panel
// controls that its ControlChanges gives.
struct TickOutcome {
  bool options_changed = false;  // the game changed an option (a key): keep the options file
  bool options_asked = false;    // the player asked for the options screen (a pad button)
  bool ended = false;            // the program ended: stop the ticks and close
};

// Runs one frame tick (none once the program ended) and takes what it left for the front end.
TickOutcome RunTick(Engine& e);

// Runs one of the engine's entry points for a player's event (a key, a pad button, a panel
// control, closing the window). The program may end inside it: its shutdown unwinds to here,
// and the front end learns it from the engine's shell.ended.
template <class EntryPoint>
void Deliver(EntryPoint&& entry) {
  try {
    entry();
  } catch (const ShutdownSignal&) {
  }
}

}  // namespace tamrik
