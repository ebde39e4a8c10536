// The choice menu in the message box: up to 8 lines, the row under the mouse inverted, a
// left click on a row stores its number (from 1) in the result variable.
#pragma once

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// Reads the result variable and the lines, draws the menu and installs ChoiceProc. A list
// of more than 8 lines is read whole; the first 8 are shown.
void StartChoice(Engine& e);
// Installed as the wait state it follows the mouse and takes the click; run while no wait
// state is installed it draws the menu and installs itself.
extern const WaitState ChoiceProc;

}  // namespace tamrik
