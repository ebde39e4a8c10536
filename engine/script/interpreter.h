// One interpreter step, the tick's interpreter loop, and the two wait states of the
// instruction set: the click wait and the timed pause.
#pragma once

#include <cstdint>

#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// The work one tick's interpreter run may do without reaching a wait state, counted
// without a clock so that runs repeat: each byte read from the image (opcodes, operands,
// texts, expression codes) is one unit, and the heavier steps below add their weight. A
// scenario caught in a loop without a wait state then leaves the window alive; the next
// tick goes on where it stopped.
inline constexpr std::int64_t kTickWork = 2'000'000;
// An instruction that reads a file or redraws a surface (scenario and slot loads, music,
// pictures, cursor sprites, the status column).
inline constexpr std::int32_t kHeavyWork = 65'536;
// A fault text drawn onto the window by an expression.
inline constexpr std::int32_t kFaultTextWork = 1'000;

// Reads the opcode at inx and carries out its instruction.
void Step(Engine& e);
// Runs steps until an instruction installs a wait state, the program ends, or the tick's
// work is spent (an instruction begun is always finished).
void RunInterpreter(Engine& e);

// A uniform draw from 0 to n - 1 (0 for n of 0 or 1), reseeding the 32-bit linear
// congruential generator from the time of day first.
std::uint16_t RandomBelow(Engine& e, std::uint16_t n);

extern const WaitState ClickWaitProc;
extern const WaitState PauseProc;

}  // namespace tamrik
