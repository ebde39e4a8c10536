/*
 * Counts the ticks of a message's click wait and reports when a delay that grows with the typed
 * text has passed. The counters and the pause live in the reading state, the player's choice in
 * the options.
 */
#include "engine/text/auto_advance.h"

#include <algorithm>
#include <cstdint>

#include "engine/shell/engine.h"
#include "engine/shell/options.h"
#include "engine/text/message.h"

namespace tamrik {

int AutoAdvanceTicks(const EngineOptions& o, int typed) {
  // The sum is 64-bit so that a long text cannot overflow it; adding 19 rounds up to whole ticks,
  // so 1010 ms gives 51.
  const std::int64_t ms =
      static_cast<std::int64_t>(o.auto_base_ms) + static_cast<std::int64_t>(o.auto_char_ms) * typed;
  return static_cast<int>(std::clamp<std::int64_t>((ms + 19) / 20, 1, INT32_MAX));
}

bool AutoAdvanceRunning(const Engine& e) {
  return e.options.auto_advance && !e.reading.paused;
}

bool AutoAdvanceDue(Engine& e) {
  ReadingState& r = e.reading;
  if (!AutoAdvanceRunning(e)) return false;
  ++r.waited;
  return r.waited >= AutoAdvanceTicks(e.options, r.typed);
}

void AutoAdvanceWaitEnded(Engine& e) {
  e.reading.typed = 0;
  e.reading.waited = 0;
}

void ToggleAutoAdvance(Engine& e) {
  if (e.options.auto_advance && e.reading.paused) {
    e.reading.paused = false;
  } else {
    e.options.auto_advance = !e.options.auto_advance;
    e.reading.paused = false;
    e.options_changed = true;
  }
  // The message on screen gets its full delay again from this moment.
  e.reading.waited = 0;
}

void AutoAdvanceClicked(Engine& e, bool left) {
  // The picture view and the backlog take their own clicks; a message is read on.
  const bool on_message = left && e.shell.MainProc == &TypeProc && !e.shell.hold && !e.backlog.open;
  if (on_message && AutoAdvanceRunning(e)) e.reading.paused = true;
}

}  // namespace tamrik
