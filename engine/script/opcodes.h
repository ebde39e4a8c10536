// The instruction set as one table: for every opcode its mnemonic, its operand forms and
// its handler. The interpreter, the assembler and the disassembler all read this table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tamrik {

struct Engine;

enum class Operand : std::uint8_t {
  Byte,         // one unsigned byte
  Word,         // a literal word
  Var,          // a word naming a variable
  Flag,         // a word naming a flag
  Expr,         // a postfix expression ending in code 0
  Target,       // a word: an offset in the same image
  Text,         // a text operand ending in byte 0
  Message,      // a mode byte; mode 1: a text; mode 2: a word offset of a text
  ChoiceLines,  // text operands, then one more byte 0
};

inline constexpr int kMaxOperands = 11;

struct OpcodeInfo {
  std::string_view name;  // mnemonic of the assembly language ("" for an opcode with no effect)
  std::uint8_t operand_count = 0;
  std::array<Operand, kMaxOperands> operands{};
  void (*handler)(Engine&) = nullptr;  // reads the operands and carries out the instruction
  // What the instruction costs the tick's work budget beyond the bytes it reads: reading a
  // file or redrawing a surface costs far more than its few operand bytes.
  std::int32_t work = 0;
};

// All 256 opcodes; those without an effect have an empty name and no operands.
const std::array<OpcodeInfo, 256>& Opcodes();

// The opcode of a mnemonic, or -1.
int FindOpcode(std::string_view name);

}  // namespace tamrik
