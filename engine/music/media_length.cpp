#include "engine/music/media_length.h"

#include <algorithm>

namespace tamrik {
namespace {

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

std::int64_t WaveLengthMs(const std::vector<std::uint8_t>& d) {
  std::uint32_t byte_rate = 0;
  std::size_t at = 12;
  while (at + 8 <= d.size()) {
    const std::uint32_t size = Le32(&d[at + 4]);
    if (d[at] == 'f' && d[at + 1] == 'm' && d[at + 2] == 't' && size >= 16 && at + 8 + 16 <= d.size()) {
      byte_rate = Le32(&d[at + 8 + 8]);
    } else if (d[at] == 'd' && d[at + 1] == 'a' && d[at + 2] == 't' && d[at + 3] == 'a') {
      if (byte_rate == 0) return -1;
      const std::uint64_t bytes = std::min<std::uint64_t>(size, d.size() - at - 8);
      return static_cast<std::int64_t>(bytes * 1000 / byte_rate);
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

}  // namespace

std::int64_t MediaLengthMs(const std::vector<std::uint8_t>& data) {
  if (data.size() >= 12 && std::equal(data.begin(), data.begin() + 4, "RIFF") &&
      std::equal(data.begin() + 8, data.begin() + 12, "WAVE")) {
    return WaveLengthMs(data);
  }
  // Placeholder for MIDI timing: a file with a MIDI header counts as one second long.
  if (data.size() >= 14 && std::equal(data.begin(), data.begin() + 4, "MThd")) return 1000;
  return -1;
}

}  // namespace tamrik
