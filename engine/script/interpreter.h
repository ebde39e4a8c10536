// One interpreter step, the tick's interpreter loop, and the two wait states of the
// instruction set: the click wait and the timed pause.
#pragma once

#include <cstdint>

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// Most instructions one tick runs without reaching a wait state. A scenario caught in a
// loop without one then leaves the window alive; the next tick goes on where it stopped.
inline constexpr int kInstructionBudget = 1'000'000;

// Reads the opcode at inx and carries out its instruction.
void Step(Engine& e);
// Runs steps until an instruction installs a wait state, the program ends, or the budget
// is spent.
void RunInterpreter(Engine& e);

// A uniform draw from 0 to n - 1 (0 for n of 0 or 1), reseeding the 32-bit linear
// congruential generator from the time of day first.
std::uint16_t RandomBelow(Engine& e, std::uint16_t n);

extern const WaitState ClickWaitProc;
extern const WaitState PauseProc;

}  // namespace tamrik
