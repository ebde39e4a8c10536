/*
 * Finds files whose names may differ in letter case from the path given, reads them whole up to a
 * limit and writes them. Reading and writing both go through ResolvePath first, so they agree on
 * which file a path means. The folder helpers only build strings and do not check that a folder
 * exists.
 */
#include "engine/platform/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/safe_file.h"
#include "engine/platform/strings.h"

namespace tamrik {
namespace fs = std::filesystem;

// An empty string becomes "/", so callers must not use "" for the current folder.
std::string EnsureSlash(std::string s) {
  if (s.empty() || s.back() != '/') s.push_back('/');
  return s;
}

std::string ResolvePath(const std::string& path) {
  std::error_code ec;
  // An exact match wins, so the folder search runs only for paths that do not exist as given.
  if (path.empty() || fs::exists(path, ec)) return path;
  // Walk the components, replacing each missing one by a case-insensitive match.
  fs::path given(path);
  fs::path built = given.has_root_path() ? given.root_path() : fs::path();
  for (const fs::path& part : given.relative_path()) {
    fs::path candidate = built / part;
    if (!fs::exists(candidate, ec)) {
      // A relative path starts with nothing built, and an empty path cannot be listed.
      const fs::path where = built.empty() ? fs::path(".") : built;
      bool found = false;
      for (const auto& entry : fs::directory_iterator(where, ec)) {
        if (EqualNoCase(entry.path().filename().string(), part.string())) {
          candidate = built / entry.path().filename();
          found = true;
          break;
        }
      }
      // One component without a match gives back the whole path as it was passed, which also lets
      // a new file be named.
      if (!found) return path;
    }
    built = candidate;
  }
  std::string out = built.string();
  if (!path.empty() && path.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t max_bytes, bool* too_long) {
  const std::string resolved = ResolvePath(path);
  std::ifstream in(resolved, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> data;
  // Room for the whole file at once, where its size can be told (at most the limit), rather
  // than grown into and copied again on the way.
  std::error_code size_error;
  const std::uintmax_t size = std::filesystem::file_size(resolved, size_error);
  if (!size_error) {
    data.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, max_bytes)));
  }
  char buf[65536];
  while (in) {
    in.read(buf, sizeof buf);
    const std::streamsize got = in.gcount();
    // A short last read puts the stream in a failed state but still delivers bytes, so the count
    // decides, not the stream.
    if (got <= 0) break;
    // Cannot wrap, as data never exceeds max_bytes. With a limit of 100000, a first read of 65536
    // leaves room for 34464; a file of exactly the limit passes.
    const std::size_t room = max_bytes - data.size();
    if (static_cast<std::size_t>(got) > room) {
      data.insert(data.end(), buf, buf + room);
      // The flag is only ever set to true here, so the caller clears it beforehand. Without a
      // flag, the caller gets the first max_bytes bytes.
      if (too_long) {
        *too_long = true;
        return std::nullopt;
      }
      return data;
    }
    data.insert(data.end(), buf, buf + got);
  }
  if (in.bad()) return std::nullopt;
  return data;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data) {
  SafeFileWriter out(ResolvePath(path));
  return out.Write(data.data(), data.size()) && out.Commit();
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SettingsFolder() {
  // A variable set to an empty string counts as unset and the next one is tried.
  if (const char* dir = std::getenv("TAMRIK_WINDIR"); dir && *dir) return EnsureSlash(dir);
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return EnsureSlash(xdg);
  const char* home = std::getenv("HOME");
  return EnsureSlash(std::string(home ? home : ".") + "/.config");
}

}  // namespace tamrik
