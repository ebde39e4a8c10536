// tamrik-asm: assembles scenario source into a scenario file.
#include <filesystem>
#include <iostream>
#include <string>

#include "tamrik/version.h"
#include "tools/scenario/assembler.h"
#include "tools/scenario/cli_files.h"

namespace {

constexpr const char* kUsage =
    "Usage: tamrik-asm [-o OUT.SNX] SOURCE\n"
    "Assembles scenario source (UTF-8) into a scenario file. Without -o the output is\n"
    "SOURCE with the extension .SNX.\n"
    "  -o FILE     write the scenario to FILE\n"
    "  --help      show this help\n"
    "  --version   show the version\n";

// Returns 2 for a bad command line, apart from the 1 that main returns for unreadable, unwritable
// or faulty files, so that a calling script can tell them apart.
int Usage(const std::string& message) {
  std::cerr << "tamrik-asm: " << message << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source_path, out_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "tamrik-asm " << tamrik::kVersion << "\n";
      return 0;
    }
    if (arg == "-o") {
      // Steps over the file name, which is taken as it is even if it begins with a dash. When -o
      // is repeated, the last one counts.
      if (++i >= argc) return Usage("-o needs a file name");
      out_path = argv[i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (source_path.empty()) {
      source_path = arg;
    } else {
      return Usage("only one source file");
    }
  }
  if (source_path.empty()) return Usage("no source file");
  // "a/INIT.tas" becomes "a/INIT.SNX", and a name without an extension gets one.
  if (out_path.empty())
    out_path = std::filesystem::path(source_path).replace_extension(".SNX").string();

  const auto source = tamrik::scenario::ReadBytes(source_path);
  if (!source) {
    std::cerr << "tamrik-asm: cannot read " << source_path << "\n";
    return 1;
  }
  // The view borrows the bytes of source, which must stay alive during the call.
  const auto result = tamrik::scenario::Assemble(
      std::string_view(reinterpret_cast<const char*>(source->data()), source->size()), source_path);
  // Diagnostics are printed even when assembly succeeds; ok() alone decides. On failure nothing is
  // written, so an earlier output file stays as it was.
  for (const auto& d : result.diagnostics) std::cerr << d.ToString() << "\n";
  if (!result.ok()) return 1;
  if (!tamrik::scenario::WriteBytes(out_path, result.bytes)) {
    std::cerr << "tamrik-asm: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
