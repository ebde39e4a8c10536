// The name entry panel.
#pragma once

#include <string_view>

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// Adds the panel's controls to the engine's control model.
void CreateNamePanel(Engine& e);
void OpenNamePanel(Engine& e, std::string_view prompt_utf8, int first, int second);
// Keeps the interpreter paused while a panel is open.
extern const WaitState IdleProc;

}  // namespace tamrik
