// tamrik-dis: disassembles a scenario file into source that assembles back to it.
#include <filesystem>
#include <iostream>
#include <string>

#include "tamrik/version.h"
#include "tools/scenario/cli_files.h"
#include "tools/scenario/disassembler.h"

namespace {

constexpr const char* kUsage =
    "Usage: tamrik-dis [-o OUT.tas] [--offsets] FILE.SNX\n"
    "Disassembles a scenario file into assembly source (UTF-8) that tamrik-asm turns back\n"
    "into the same bytes. Without -o the source goes to standard output.\n"
    "  -o FILE     write the source to FILE\n"
    "  --offsets   end each line with a comment giving its offset\n"
    "  --help      show this help\n"
    "  --version   show the version\n";

// Returns 2 for a bad command line; main returns 1 when a file cannot be read, is too large or
// cannot be written.
int Usage(const std::string& message) {
  std::cerr << "tamrik-dis: " << message << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string in_path, out_path;
  tamrik::scenario::DisassemblyOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Arguments are handled in order, so --help only wins over what comes after it: with "a b
    // --help" the second file name is refused first.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "tamrik-dis " << tamrik::kVersion << "\n";
      return 0;
    }
    if (arg == "-o") {
      if (++i >= argc) return Usage("-o needs a file name");
      out_path = argv[i];
    } else if (arg == "--offsets") {
      options.offsets = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (in_path.empty()) {
      in_path = arg;
    } else {
      return Usage("only one scenario file");
    }
  }
  if (in_path.empty()) return Usage("no scenario file");

  const auto bytes = tamrik::scenario::ReadBytes(in_path);
  if (!bytes) {
    std::cerr << "tamrik-dis: cannot read " << in_path << "\n";
    return 1;
  }
  // Exactly 65536 bytes still pass; one more is refused before any disassembly.
  if (bytes->size() > 65536) {
    std::cerr << "tamrik-dis: " << in_path << " is larger than a scenario (65536 bytes)\n";
    return 1;
  }
  // Only the last part of the path goes in, so the same file gives the same source whatever folder
  // it is read from.
  options.title = std::filesystem::path(in_path).filename().string();
  const std::string source = tamrik::scenario::Disassemble(*bytes, options);
  // Messages go to standard error throughout, so standard output holds nothing but the source and
  // can be piped into a file.
  if (out_path.empty()) {
    std::cout << source;
    // A failure that the stream has recorded becomes exit code 1.
    return std::cout ? 0 : 1;
  }
  // WriteBytes takes bytes, so the text is copied into a vector unchanged.
  if (!tamrik::scenario::WriteBytes(out_path,
                                    std::vector<std::uint8_t>(source.begin(), source.end()))) {
    std::cerr << "tamrik-dis: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
