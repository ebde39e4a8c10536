#include "engine/script/interpreter.h"

#include <array>

#include "engine/script/image.h"
#include "engine/script/opcodes.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

struct Dispatch {
  void (*handler)(Engine&);
  std::int32_t work;
};

// The handlers and weights of the opcode table alone, to dispatch on.
std::array<Dispatch, 256> BuildDispatch() {
  std::array<Dispatch, 256> dispatch{};
  for (std::size_t op = 0; op < dispatch.size(); ++op) {
    dispatch[op] = {Opcodes()[op].handler, Opcodes()[op].work};
  }
  return dispatch;
}

}  // namespace

void Step(Engine& e) {
  static const std::array<Dispatch, 256> dispatch = BuildDispatch();
  ScriptState& s = e.script;
  s.overrun = false;
  const std::uint16_t at = s.inx;
  const std::uint8_t op = FetchByte(e);
  if (s.on_step) s.on_step(at, op);
  const Dispatch& d = dispatch[op];
  s.work_left -= d.work;
  if (d.handler) d.handler(e);
}

void RunInterpreter(Engine& e) {
  ScriptState& s = e.script;
  s.work_left = kTickWork;
  while (s.work_left > 0 && !e.shell.MainProc && !e.shell.ended) Step(e);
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
