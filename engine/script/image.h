// The scenario image: operand readers, text operands with name macros, and the level
// stack of scenario calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/shell/engine.h"

namespace tamrik {

// A read after one that passed offset 65535 within the same instruction: the error box,
// then Shutdown.
[[noreturn]] void ReadPastImageEnd(Engine& e);

// The operand readers take the byte at inx and move on. They run for every byte the
// interpreter reads, so they are inline.
inline std::uint8_t FetchByte(Engine& e) {
  ScriptState& s = e.script;
  if (s.overrun) [[unlikely]] ReadPastImageEnd(e);
  const std::uint8_t b = s.snx[s.inx];
  s.overrun = s.inx == 0xFFFF;
  ++s.inx;
  --s.work_left;
  return b;
}

// Little-endian.
inline std::uint16_t FetchWord(Engine& e) {
  const std::uint8_t lo = FetchByte(e);
  const std::uint8_t hi = FetchByte(e);
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

// Decodes the text operand at inx (at most 255 bytes, macros substituted) and leaves inx
// just after its terminating 0.
std::string FetchText(Engine& e);
// Moves the read position to offset, for text stored elsewhere and for jumps.
void SetInx(Engine& e, std::uint16_t offset);

// Loads a scenario into the image at the current level and starts it at offset 0. A file
// that is missing, unreadable or over 65536 bytes shows the error box and ends the program.
void LoadScenario(Engine& e, std::string_view name);
void CallScenario(Engine& e, std::string_view name);
void ReturnScenario(Engine& e);
// The first half of a call without a file: saves inx and goes one level down (LoadSlot
// borrows a level for its header this way).
void PushLevel(Engine& e);

// A fault in the scenario data that the engine cannot go on from: the error box with the
// text, then Shutdown.
[[noreturn]] void ScenarioFault(Engine& e, std::string_view utf8_text);

}  // namespace tamrik
