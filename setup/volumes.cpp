/*
 * Turns the kernel's mount table into Volume records and answers two questions from them: which
 * mount points are real storage, and which one holds a folder. ReadMountTable feeds the text of
 * /proc/mounts to ParseMounts, and MountedVolumes filters that result by file system type.
 * MountPointOf works on whatever list its caller passes. Mount points carry a closing slash from
 * parsing on, and the prefix match relies on it.
 */
#include "setup/volumes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/files.h"

namespace tamrik::setup {
namespace {

// Undoes the \ooo escapes that the mount table uses for blanks and backslashes.
std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three octal digits must follow the backslash, otherwise it is copied as it stands. For
    // example \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const auto octal = [](char c) { return c >= '0' && c <= '7'; };
      if (octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
        out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                        (field[i + 3] - '0')));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

}  // namespace

std::vector<Volume> ParseMounts(std::string_view table) {
  std::vector<Volume> mounts;
  std::istringstream in{std::string(table)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, mount_point, type;
    // Fields are split before they are unescaped, so a decoded blank cannot cut a mount point in
    // two. Lines with fewer than three fields are skipped.
    if (!(fields >> device >> mount_point >> type)) continue;
    mounts.push_back({Unescape(device), EnsureSlash(Unescape(mount_point)), type});
  }
  return mounts;
}

bool IsPseudoFileSystem(std::string_view type) {
  static constexpr std::string_view kPseudo[] = {
      "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",
      "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
      "mqueue",     "nsfs",        "proc",     "pstore",   "ramfs",   "rpc_pipefs",
      "securityfs", "selinuxfs",   "sysfs",    "tmpfs",    "tracefs", "fuse.gvfsd-fuse",
      "fuse.portal"};
  return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

std::vector<Volume> ReadMountTable() {
  std::ifstream in("/proc/mounts");
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return ParseMounts(text.str());
}

std::vector<std::string> MountedVolumes() {
  std::vector<std::string> points;
  for (const Volume& v : ReadMountTable()) {
    if (!IsPseudoFileSystem(v.type)) points.push_back(v.mount_point);
  }
  if (points.empty()) points.push_back("/");
  // std::unique drops only neighbouring repeats, so the sort has to come first.
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

std::string MountPointOf(const std::string& folder, const std::vector<Volume>& mounts) {
  const std::string path = EnsureSlash(folder);
  std::string best = "/";
  for (const Volume& v : mounts) {
    // With the closing slash on both sides, /mnt/a/ does not match a folder under /mnt/ab/.
    if (v.mount_point.size() > best.size() &&
        path.compare(0, v.mount_point.size(), v.mount_point) == 0) {
      best = v.mount_point;
    }
  }
  return best;
}

}  // namespace tamrik::setup
