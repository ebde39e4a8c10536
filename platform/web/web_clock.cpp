/*
 * Gives the time of day from the run's tick counter when tick points to one, and otherwise from
 * the browser's local time.
 */
#include "platform/web/web_clock.h"

#include <emscripten.h>

#include "engine/shell/front_end.h"

EM_JS(std::uint32_t, tamrik_local_ms_of_day, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

namespace tamrik::web {

std::uint32_t WebClock::MillisecondsOfDay() const {
  return tick ? RunClockMilliseconds(*tick) : tamrik_local_ms_of_day();
}

}  // namespace tamrik::web
