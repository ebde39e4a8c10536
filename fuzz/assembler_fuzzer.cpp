// The scenario assembler on arbitrary source, and the disassembler on arbitrary bytes. The
// input is read both ways. Besides not crashing, the disassembler's promise must hold:
// its output assembles back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tools/scenario/assembler.h"
#include "tools/scenario/disassembler.h"

namespace {

void RoundTrip(const std::vector<std::uint8_t>& bytes) {
  const std::string source = tamrik::scenario::Disassemble(bytes);
  const auto again = tamrik::scenario::Assemble(source, "disassembly");
  if (!again.ok() || again.bytes != bytes) {
    std::fprintf(stderr, "disassembly does not assemble back:\n%s\n", source.c_str());
    for (const auto& d : again.diagnostics) std::fprintf(stderr, "%s\n", d.ToString().c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const auto assembly = tamrik::scenario::Assemble(source, "fuzz.tas");
  if (assembly.ok() && assembly.bytes.size() <= 65536) RoundTrip(assembly.bytes);
  RoundTrip(std::vector<std::uint8_t>(data, data + size));
  return 0;
}
