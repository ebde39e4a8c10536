/*
 * Asks the file system for a volume's available bytes and turns byte counts into the installer's
 * text.
 */
#include "setup/free_space.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace tamrik::setup {
namespace fs = std::filesystem;

std::int64_t WholeMegabytes(std::int64_t bytes) {
  return bytes / (1024 * 1024);
}

std::int64_t FreeBytes(const std::string& path) {
  std::error_code ec;
  const fs::space_info info = fs::space(path, ec);
  // The library marks an unknown value with -1 as unsigned; the cap below keeps a huge volume from
  // turning negative.
  if (ec || info.available == static_cast<std::uintmax_t>(-1)) return -1;
  const auto cap = static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(info.available, cap));
}

std::string FreeSpaceText(std::int64_t freemb) {
  return std::to_string(freemb) + " Mbytes Free,";
}

}  // namespace tamrik::setup
