// Six-frame animations over the middle of the canvas.
#pragma once

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// Reads the strip number and installs AnimeProc.
void StartAnime(Engine& e);
extern const WaitState AnimeProc;

}  // namespace tamrik
