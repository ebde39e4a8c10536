/*
 * Streams one file into a SafeFileWriter in 64 KiB blocks and commits it at the end, with each way
 * of failing mapped to its own CopyResult.
 */
#include "setup/file_copy.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/safe_file.h"

namespace tamrik::setup {
namespace fs = std::filesystem;

CopyResult CopyFileWhole(const std::string& src, const std::string& dst, bool executable,
                         std::string* error) {
  // Data from a medium is found in any letter case; the engine is ours, by its exact name.
  const std::string source = executable ? src : ResolvePath(src);
  std::FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return CopyResult::SourceMissing;
  SafeFileWriter out(dst);
  if (!out.opened()) {
    std::fclose(in);
    return CopyResult::CannotCreate;
  }
  std::uint8_t buf[65536];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, in)) > 0) {
    // A failed write only leaves the loop, so the source is still closed below and the outcome is
    // left to Commit.
    if (!out.Write(buf, got)) break;
  }
  // Saved before fclose, which may change errno.
  const int read_errno = errno;
  const bool read_failed = std::ferror(in) != 0;
  std::fclose(in);
  if (read_failed) {
    if (error) *error = std::generic_category().message(read_errno);
    return CopyResult::ReadError;
  }
  std::error_code ec;
  constexpr fs::perms run_bits =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const fs::perms add =
      executable ? fs::status(source, ec).permissions() & run_bits : fs::perms::none;
  // ec can be set only by the status query for an executable; dst is then not committed, as its
  // run bits are unknown.
  if (ec || !out.Commit(add)) {
    if (error) *error = ec ? ec.message() : out.error();
    return CopyResult::WriteError;
  }
  return CopyResult::Copied;
}

}  // namespace tamrik::setup
