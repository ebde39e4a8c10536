// The free space of a volume, as the installer's form shows and checks it.
#pragma once

#include <cstdint>
#include <string>

namespace tamrik::setup {

// Whole megabytes of a byte count, rounded towards zero (a failed query's -1 gives 0).
std::int64_t WholeMegabytes(std::int64_t bytes);
// Free bytes of the volume holding path; -1 when it cannot be read.
std::int64_t FreeBytes(const std::string& path);
// The free-space line under the drive box.
std::string FreeSpaceText(std::int64_t freemb);

}  // namespace tamrik::setup
