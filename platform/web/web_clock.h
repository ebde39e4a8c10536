// The page's clock: the local time of day, or, for runs that must repeat (the page's test
// mode), 20 ms per tick from midnight as the headless runner counts it.
#pragma once

#include <cstdint>

#include "engine/platform/platform.h"

namespace tamrik::web {

class WebClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override;
  const std::uint32_t* tick = nullptr;  // set for the repeating clock
};

}  // namespace tamrik::web
