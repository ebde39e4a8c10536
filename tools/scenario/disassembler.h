// The scenario disassembler: the bytes of a scenario file to assembly source that assembles
// back to the very same bytes. Code is found by following the control flow from offset 0;
// jump targets and message texts get labels; bytes that are not reached are written as
// .byte data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamrik::scenario {

struct DisassemblyOptions {
  std::string title;     // named in the heading comment (a file name), may be empty
  bool offsets = false;  // end each instruction line with a comment giving its offset
};

std::string Disassemble(const std::vector<std::uint8_t>& bytes,
                        const DisassemblyOptions& options = {});

}  // namespace tamrik::scenario
