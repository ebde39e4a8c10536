// The scenario image: operand readers, text operands with name macros, and the level
// stack of scenario calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrik {

struct Engine;

std::uint8_t FetchByte(Engine& e);
std::uint16_t FetchWord(Engine& e);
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
