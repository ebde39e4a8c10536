// The mounted volumes that the drive box offers: the real file systems of the machine, each
// named by its mount point.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamrik::setup {

struct Volume {
  std::string device;
  std::string mount_point;  // ends in '/'
  std::string type;         // file system type
};

// The entries of a mount table in the /proc/mounts form (octal escapes decoded), in order.
std::vector<Volume> ParseMounts(std::string_view table);

// Whether a file system type is a kernel pseudo file system, not storage one installs on.
bool IsPseudoFileSystem(std::string_view type);

// The mount points of the real volumes of this machine, sorted and without repeats ("/" when
// the mount table cannot be read).
std::vector<std::string> MountedVolumes();

// The mount point (ending in '/') holding folder: the longest mount point that is a leading
// component path of folder, or "/" when none is.
std::string MountPointOf(const std::string& folder, const std::vector<Volume>& mounts);

// The whole mount table of this machine (pseudo file systems included).
std::vector<Volume> ReadMountTable();

}  // namespace tamrik::setup
