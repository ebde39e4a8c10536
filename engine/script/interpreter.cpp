#include "engine/script/interpreter.h"

#include <array>

#include "engine/script/image.h"
#include "engine/script/opcodes.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

using Handler = void (*)(Engine&);

// The handlers of the opcode table alone: one pointer per opcode to dispatch on.
std::array<Handler, 256> BuildDispatch() {
  std::array<Handler, 256> handlers{};
  for (std::size_t op = 0; op < handlers.size(); ++op) handlers[op] = Opcodes()[op].handler;
  return handlers;
}

}  // namespace

void Step(Engine& e) {
  static const std::array<Handler, 256> dispatch = BuildDispatch();
  ScriptState& s = e.script;
  s.overrun = false;
  const std::uint16_t at = s.inx;
  const std::uint8_t op = FetchByte(e);
  if (s.on_step) s.on_step(at, op);
  if (const Handler handler = dispatch[op]) handler(e);
}

void RunInterpreter(Engine& e) {
  for (int n = 0; n < kInstructionBudget && !e.shell.MainProc && !e.shell.ended; ++n) Step(e);
}

std::uint16_t RandomBelow(Engine& e, std::uint16_t n) {
  std::uint32_t seed = e.platform.clock->MillisecondsOfDay();
  seed = seed * 134775813u + 1u;
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
}

namespace {

void RunClickWait(Engine& e) {
  if (!e.shell.MainProc) e.shell.MainProc = &ClickWaitProc;
  if (e.shell.clk == 1) e.shell.MainProc = nullptr;
}

void RunPause(Engine& e) {
  e.script.wcnt -= e.shell.sft == 2 ? 8 : 1;
  if (e.script.wcnt < 1) e.shell.MainProc = nullptr;
}

}  // namespace

const WaitState ClickWaitProc{"ClickWaitProc", RunClickWait};
const WaitState PauseProc{"PauseProc", RunPause};

}  // namespace tamrik
