// The platform of a program that keeps each of its services in a member of the service's
// name, as the headless runs and the browser page do.
#pragma once

#include "engine/platform/platform.h"

namespace tamrik {

// Members: images, text, codec, dialogs, media, cursor, window, clock.
template <typename Services>
Platform PlatformOf(Services& s) {
  return Platform{&s.images, &s.text, &s.codec, &s.dialogs, &s.media, &s.cursor, &s.window, &s.clock};
}

}  // namespace tamrik
