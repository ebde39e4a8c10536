// Picture changes: the dot-mesh transition out, the swap, and the transition in.
#pragma once

#include "engine/shell/wait_state.h"

namespace tamrik {

// Called once by the picture instruction with MainProc empty: reads the picture name and
// installs itself; then covers the old picture, one tick at a time.
extern const WaitState MeshOutProc;
extern const WaitState SwapProc;
extern const WaitState MeshInProc;

}  // namespace tamrik
