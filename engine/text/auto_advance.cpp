#include "engine/text/auto_advance.h"

#include <algorithm>
#include <cstdint>

#include "engine/shell/engine.h"
#include "engine/shell/options.h"

namespace tamrik {

int AutoAdvanceTicks(const EngineOptions& o, int typed) {
  const std::int64_t ms =
      static_cast<std::int64_t>(o.auto_base_ms) + static_cast<std::int64_t>(o.auto_char_ms) * typed;
  return static_cast<int>(std::clamp<std::int64_t>((ms + 19) / 20, 1, INT32_MAX));
}

bool AutoAdvanceDue(Engine& e) {
  ReadingState& r = e.reading;
  if (!r.auto_on) return false;
  ++r.waited;
  return r.waited >= AutoAdvanceTicks(e.options, r.typed);
}

void AutoAdvanceWaitEnded(Engine& e) {
  e.reading.typed = 0;
  e.reading.waited = 0;
}

void ToggleAutoAdvance(Engine& e) {
  e.reading.auto_on = !e.reading.auto_on;
  e.reading.waited = 0;
}

}  // namespace tamrik
