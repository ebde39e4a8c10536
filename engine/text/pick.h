// Picking a region of the picture through an invisible colour map.
#pragma once

#include "engine/platform/geometry.h"
#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

void StartPick(Engine& e);
// The point of the map a sprite points at, relative to where it is drawn.
Point PickHotSpot(int cursor_number);
void RestoreCursor(Engine& e);
extern const WaitState PickPressProc;
extern const WaitState PickReleaseProc;

}  // namespace tamrik
