#include "engine/music/media_length.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace tamrik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Longer pieces are reported as this long (about 292 million years).
constexpr std::uint64_t kMaxMicroseconds = std::numeric_limits<std::int64_t>::max() / 1000;
constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note (120 bpm)

std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
std::uint16_t Be16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

bool Tag(const Bytes& d, std::size_t at, const char* tag) {
  return at + 4 <= d.size() && std::memcmp(&d[at], tag, 4) == 0;
}

std::int64_t WaveLengthMs(const Bytes& d) {
  std::uint32_t byte_rate = 0;
  std::size_t at = 12;
  while (at + 8 <= d.size()) {
    const std::uint32_t size = Le32(&d[at + 4]);
    if (Tag(d, at, "fmt ") && size >= 16 && at + 8 + 16 <= d.size()) {
      byte_rate = Le32(&d[at + 8 + 8]);
    } else if (Tag(d, at, "data")) {
      if (byte_rate == 0) return -1;
      const std::uint64_t bytes = std::min<std::uint64_t>(size, d.size() - at - 8);
      return static_cast<std::int64_t>(bytes * 1000 / byte_rate);
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return -1;
}

// Reads the events of one track chunk, bounded by its end.
class TrackReader {
 public:
  TrackReader(const Bytes& d, std::size_t begin, std::size_t end) : d_(d), at_(begin), end_(end) {}

  bool AtEnd() const { return at_ >= end_; }
  std::optional<std::uint8_t> Byte() {
    if (at_ >= end_) return std::nullopt;
    return d_[at_++];
  }
  // A variable-length quantity: at most four bytes, seven bits each.
  std::optional<std::uint32_t> Vlq() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto b = Byte();
      if (!b) return std::nullopt;
      v = v << 7 | (*b & 0x7F);
      if (!(*b & 0x80)) return v;
    }
    return std::nullopt;
  }
  bool Skip(std::uint32_t n) {
    if (n > end_ - at_) return false;
    at_ += n;
    return true;
  }
  const std::uint8_t* Here() const { return &d_[at_]; }

 private:
  const Bytes& d_;
  std::size_t at_;
  std::size_t end_;
};

struct TempoChange {
  std::uint64_t tick;
  std::uint32_t tempo;  // microseconds per quarter note
};

// Walks one track: collects its tempo changes and returns the tick where it ends (its
// end-of-track event, else its last event); nullopt when an event is malformed.
std::optional<std::uint64_t> WalkTrack(TrackReader r, std::vector<TempoChange>& tempos) {
  std::uint64_t tick = 0;
  int running = -1;  // status of the last channel message
  while (!r.AtEnd()) {
    const auto delta = r.Vlq();
    if (!delta) return std::nullopt;
    tick += *delta;
    auto status = r.Byte();
    if (!status) return std::nullopt;
    if (*status < 0x80) {
      // Running status: the byte is the first data byte of a repeated channel message.
      if (running < 0) return std::nullopt;
      const int data_bytes = (running & 0xE0) == 0xC0 ? 0 : 1;
      if (!r.Skip(data_bytes)) return std::nullopt;
      continue;
    }
    if (*status < 0xF0) {
      running = *status;
      if (!r.Skip((*status & 0xE0) == 0xC0 ? 1 : 2)) return std::nullopt;
    } else if (*status == 0xF0 || *status == 0xF7) {
      const auto length = r.Vlq();
      if (!length || !r.Skip(*length)) return std::nullopt;
    } else if (*status == 0xFF) {
      const auto type = r.Byte();
      const auto length = type ? r.Vlq() : std::nullopt;
      if (!length) return std::nullopt;
      const std::uint8_t* data = r.AtEnd() ? nullptr : r.Here();
      if (!r.Skip(*length)) return std::nullopt;
      if (*type == 0x2F) return tick;  // end of track; anything after it is ignored
      if (*type == 0x51 && *length >= 3) {
        tempos.push_back(
            {tick, static_cast<std::uint32_t>(data[0] << 16 | data[1] << 8 | data[2])});
      }
    } else {
      return std::nullopt;  // system real-time and common messages have no place in a file
    }
  }
  return tick;
}

// a * b / c rounded up, saturating at kMaxMicroseconds.
std::uint64_t MulDivUp(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  if (b != 0 && a > kMaxMicroseconds / b) {
    // a * b might overflow: divide first, losing at most c - 1 of a's remainder.
    const std::uint64_t q = a / c, rem = a % c;
    if (b != 0 && q > kMaxMicroseconds / b) return kMaxMicroseconds;
    return std::min(kMaxMicroseconds, q * b + (rem * b + c - 1) / c);
  }
  return (a * b + c - 1) / c;
}

std::int64_t MidiLengthMs(const Bytes& d) {
  const std::uint32_t header_size = Be32(&d[4]);
  if (header_size < 6 || header_size > d.size() - 8) return -1;
  const std::uint16_t format = Be16(&d[8]);
  const std::uint16_t tracks = Be16(&d[10]);
  const std::uint16_t division = Be16(&d[12]);
  if (format > 1 || tracks == 0 || division == 0) return -1;
  if (format == 0 && tracks != 1) return -1;

  std::vector<TempoChange> tempos;
  std::uint64_t end_tick = 0;
  std::size_t at = 8 + static_cast<std::size_t>(header_size);
  for (int found = 0; found < tracks;) {
    if (at + 8 > d.size()) return -1;  // fewer tracks than the header says
    const std::uint32_t size = Be32(&d[at + 4]);
    if (size > d.size() - at - 8) return -1;  // a chunk cut off
    if (Tag(d, at, "MTrk")) {
      const auto end = WalkTrack(TrackReader(d, at + 8, at + 8 + size), tempos);
      if (!end) return -1;
      end_tick = std::max(end_tick, *end);
      ++found;
    }
    at += 8 + static_cast<std::size_t>(size);  // other chunks are skipped
  }

  std::uint64_t us = 0;
  if (division & 0x8000) {
    // SMPTE: frames per second (negative in the high byte; 29 stands for 29.97) and ticks
    // per frame. Tempo changes do not matter.
    const int fps = -static_cast<std::int8_t>(division >> 8);
    const std::uint64_t ticks_per_frame = division & 0xFF;
    if (ticks_per_frame == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30)) return -1;
    const std::uint64_t rate_num = fps == 29 ? 30000 : static_cast<std::uint64_t>(fps) * 1000;
    const std::uint64_t rate_den = fps == 29 ? 1001 : 1000;
    // seconds = ticks / (ticks_per_frame * rate_num / rate_den)
    us = MulDivUp(end_tick, 1000000 * rate_den, ticks_per_frame * rate_num);
  } else {
    // Ticks per quarter note; the tempo in force changes at each tempo event. Tempo events
    // at the same tick take effect in file order (tracks in order), the last one ruling.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    std::uint64_t tick = 0;
    std::uint32_t tempo = kDefaultTempo;
    // Sum of ticks x tempo, divided once at the end so that the result is exact.
    std::uint64_t weighted = 0;
    bool saturated = false;
    auto add = [&](std::uint64_t ticks) {
      if (ticks == 0 || saturated) return;
      if (tempo != 0 && ticks > (std::numeric_limits<std::uint64_t>::max() - weighted) / tempo) {
        saturated = true;
        return;
      }
      weighted += ticks * tempo;
    };
    for (const TempoChange& t : tempos) {
      if (t.tick >= end_tick) break;
      add(t.tick - tick);
      tick = t.tick;
      tempo = t.tempo;
    }
    add(end_tick - tick);
    us = saturated ? kMaxMicroseconds : std::min(kMaxMicroseconds, MulDivUp(weighted, 1, division));
  }
  return static_cast<std::int64_t>(MulDivUp(us, 1, 1000));
}

}  // namespace

std::int64_t MediaLengthMs(const std::vector<std::uint8_t>& data) {
  if (Tag(data, 0, "RIFF") && Tag(data, 8, "WAVE")) return WaveLengthMs(data);
  if (data.size() >= 14 && Tag(data, 0, "MThd")) return MidiLengthMs(data);
  return -1;
}

}  // namespace tamrik
