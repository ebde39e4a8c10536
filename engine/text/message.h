// The message box and the typing of scenario text.
#pragma once

#include <array>

#include "engine/platform/geometry.h"
#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// The 16 colours of text codes and region maps.
extern const std::array<Color, 16> col16;

// Reads the message operands and starts typing; speaker 0 is narration.
void StartMessage(Engine& e, int speaker);
extern const WaitState TypeProc;

}  // namespace tamrik
