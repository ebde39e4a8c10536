// The choice menu in the message box.
#pragma once

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// Reads the result variable and the lines, draws the menu and installs ChoiceProc.
void StartChoice(Engine& e);
extern const WaitState ChoiceProc;

}  // namespace tamrik
