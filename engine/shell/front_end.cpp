/*
 * Runs one tick and reports to the front end what it left behind.
 */
#include "engine/shell/front_end.h"

#include "engine/input/input_actions.h"
#include "engine/shell/options.h"
#include "engine/shell/tick.h"

namespace tamrik {

TickOutcome RunTick(Engine& e) {
  TimerTimer(e);
  TickOutcome out;
  out.options_changed = TakeOptionsChanged(e);
  // Taken first, so the request is consumed even when the program has ended.
  out.options_asked = TakeOptionsAsked(e) && !e.shell.ended;
  out.ended = e.shell.ended;
  return out;
}

}  // namespace tamrik
