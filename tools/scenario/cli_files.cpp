/*
 * Moves whole files between disk and memory; a file that cannot be opened reads as nullopt, while
 * an empty one gives an empty vector.
 */
#include "tools/scenario/cli_files.h"

#include <fstream>
#include <iterator>

#include "engine/platform/safe_file.h"

namespace tamrik::scenario {

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  SafeFileWriter out(path);
  // Commit is reached only when Write has succeeded.
  return out.Write(bytes.data(), bytes.size()) && out.Commit();
}

}  // namespace tamrik::scenario
