// The scenario assembler: assembly source (UTF-8) to the bytes of a scenario file. The
// mnemonics and operand forms are those of the engine's opcode table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrik::scenario {

struct Diagnostic {
  std::string file;
  int line = 0;
  bool warning = false;
  std::string message;
  std::string ToString() const;  // "file:line: error: message"
};

struct Assembly {
  std::vector<std::uint8_t> bytes;
  std::vector<Diagnostic> diagnostics;
  bool ok() const;  // no errors (warnings allowed)
};

Assembly Assemble(std::string_view source, std::string_view file_name);

}  // namespace tamrik::scenario
