// engine/script: the scenario's bytecode: the image read from its file, the opcode table, the
// interpreter with its wait states, and the flag and variable stores with the expressions.
//
// The interpreter's state: the scenario image with its position and level stack, the name
// macros, and the flag and variable stores.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tamrik {

inline constexpr int kLevels = 8;
inline constexpr int kMacros = 19;

struct ScriptState {
  std::array<std::uint8_t, 65536> snx{};  // the scenario image
  std::uint16_t inx = 0;                  // offset of the next byte to read
  std::uint8_t lvl = 0;                   // current level, 0 to 7
  std::array<std::uint16_t, kLevels> retinx{};
  std::array<std::string, kLevels> snxname{};
  // A read moved inx past offset 65535 within the current instruction; a further operand
  // read would come from outside the image.
  bool overrun = false;
  // Work left to the tick's interpreter run: every byte read from the image spends one unit,
  // and heavier steps (file reads, redraws, fault texts) spend more.
  std::int64_t work_left = 0;

  std::array<std::string, kMacros> mcr{};  // name macros (Shift-JIS)
  std::array<std::string, 4> defmcr{};     // defaults of the editable names 0 to 3

  std::array<std::uint16_t, 256> flag{};  // flags 0 to 4095, bit n%16 of word n/16
  std::array<std::int16_t, 256> work{};   // the variables

  std::int32_t wcnt = 0;  // ticks left in the timed pause

  // Called before each instruction with its offset and opcode (the runner's trace).
  std::function<void(std::uint16_t offset, std::uint8_t opcode)> on_step;
};

}  // namespace tamrik
