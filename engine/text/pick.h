// Picking a region of the picture through an invisible colour map.
#pragma once

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

void StartPick(Engine& e);
void RestoreCursor(Engine& e);
extern const WaitState PickPressProc;
extern const WaitState PickReleaseProc;

}  // namespace tamrik
