/*
 * Works out where the data track of a disc image lies: its byte offset, its sector size, where
 * user data starts within a sector and, when known, its length and disc address. DetectTrack
 * judges the first bytes of the image itself, while the cue, CCD and MDS parsers read a descriptor
 * sheet and describe the first data track they find. They report trouble through Fail, as nullopt
 * with an optional Japanese message. UnreadFormat stands apart and names a format from its
 * extension or signature. No state is kept between calls.
 */
#include "setup/disc_image_formats.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <vector>

#include "engine/platform/strings.h"

namespace tamrik::setup {
namespace {

constexpr std::uint8_t kSync[12] = {0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
// Frames (sectors) of a minute and a second in a cue sheet's mm:ss:ff.
constexpr std::uint64_t kFramesPerSecond = 75;
// Sector addresses beyond this are no CD or DVD: 999 minutes.
constexpr std::uint64_t kMaxSectors = 999 * 60 * kFramesPerSecond;

// The next word of s (up to a space or tab), removed from s.
std::string_view NextWord(std::string_view& s) {
  // Trimming before and after the cut lets callers take words one after another, whatever the
  // spacing; an exhausted line gives an empty word, which Number and CueMode reject.
  s = Trim(s);
  const std::size_t end = std::min(s.find_first_of(" \t"), s.size());
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  s = Trim(s);
  return word;
}

// A decimal number of digits only (or 0x and hex digits when hex is allowed), at most max.
std::optional<std::uint64_t> Number(std::string_view s, std::uint64_t max, bool hex = false) {
  int base = 10;
  if (hex && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  // from_chars takes no sign or leading space for an unsigned value and reports overflow in ec.
  // Requiring end to reach the last character rejects "12a", and also a bare "0x", which is read
  // as decimal and stops at the x.
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value > max) {
    return std::nullopt;
  }
  return value;
}

// A cue sheet's mm:ss:ff as a sector count.
std::optional<std::uint64_t> Msf(std::string_view s) {
  // The length check keeps the subtractions below from wrapping. Fields are located from the
  // right, so the minutes may have three digits.
  if (s.size() < 8 || s[s.size() - 3] != ':' || s[s.size() - 6] != ':') return std::nullopt;
  const auto m = Number(s.substr(0, s.size() - 6), 999);
  const auto sec = Number(s.substr(s.size() - 5, 2), 59);
  const auto f = Number(s.substr(s.size() - 2, 2), kFramesPerSecond - 1);
  if (!m || !sec || !f) return std::nullopt;
  // "00:02:16" gives (0 * 60 + 2) * 75 + 16 = 166.
  return (*m * 60 + *sec) * kFramesPerSecond + *f;
}

// Sets the error (when asked for) and gives no track.
std::nullopt_t Fail(std::string* error, std::string message) {
  // The nullopt_t result converts to any optional, so a parser can set the message and leave in
  // one return statement.
  if (error) *error = std::move(message);
  return std::nullopt;
}

std::string LineError(int line) {
  return "キューシートの " + std::to_string(line) + " 行目が読めません。";
}

// The sector layout of a cue sheet track mode; nullopt for a mode it does not name.
struct TrackMode {
  std::uint32_t sector_size;
  std::uint32_t user_offset;
  // False for audio modes. They stay in the table because their sector size is needed to count the
  // bytes lying before a data track in the same file.
  bool data;
};
std::optional<TrackMode> CueMode(std::string_view mode) {
  // A raw 2352-byte sector opens with 12 sync bytes, 3 address bytes and a mode byte, so MODE1
  // user data starts at 16. MODE2 adds an 8-byte subheader, giving 24; the 2336-byte forms lack
  // the first 16 bytes, giving 8.
  static const std::map<std::string, TrackMode, std::less<>> kModes = {
      {"AUDIO", {kRawSectorBytes, 0, false}},
      {"CDG", {2448, 0, false}},
      {"MODE1/2048", {kUserDataBytes, 0, true}},
      {"MODE1/2352", {kRawSectorBytes, 16, true}},
      {"MODE2/2336", {2336, 8, true}},
      {"MODE2/2352", {kRawSectorBytes, 24, true}},
      {"CDI/2336", {2336, 8, true}},
      {"CDI/2352", {kRawSectorBytes, 24, true}}};
  const auto it = kModes.find(AsciiUpper(mode));
  if (it == kModes.end()) return std::nullopt;
  return it->second;
}

// An INDEX line: where a track's pregap (INDEX 00) or the track itself (INDEX 01) starts in a
// file. A track's points may lie in different files: some rippers append a track's pregap to
// the file before it.
struct CuePoint {
  // Indexes into the parser's files and tracks lists, in order of appearance, not the track number
  // written in the sheet.
  std::size_t file;
  std::size_t track;
  std::uint64_t frame;
  bool start;  // INDEX 01
  int line;
};

// Little-endian, put together byte by byte so that p needs no alignment: bytes 30 09 (hex) give
// 0x0930 = 2352. U32 and U64 build on it; none checks bounds, so callers must have checked the
// size first.
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}
std::uint64_t U64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
}

bool StartsWith(const std::uint8_t* data, std::size_t size, std::string_view magic,
                std::size_t at = 0) {
  // The size test comes first so that memcmp stays within the data; data too short for the magic
  // at that place simply does not match.
  return size >= at + magic.size() && std::memcmp(data + at, magic.data(), magic.size()) == 0;
}

}  // namespace

bool HasSectorSync(const std::uint8_t* data, std::size_t size) {
  return size >= sizeof kSync && std::memcmp(data, kSync, sizeof kSync) == 0;
}

// Reads the mode byte that follows the sync and address bytes. The sync itself is not tested here,
// so callers check HasSectorSync first.
std::optional<std::uint32_t> RawUserOffset(const std::uint8_t* sector, std::size_t size) {
  if (size < 16) return std::nullopt;
  if (sector[15] == 1) return 16;
  if (sector[15] == 2) return 24;
  return std::nullopt;
}

std::optional<DataTrack> DetectTrack(const std::uint8_t* head, std::size_t head_size,
                                     std::string* error) {
  DataTrack track;
  if (!HasSectorSync(head, head_size)) return track;  // 2048-byte sectors: a plain ISO
  const auto user = RawUserOffset(head, head_size);
  if (!user) {
    return Fail(error, "データのセクタのモードが読めません。");
  }
  track.user_offset = *user;
  track.sector_size = kRawSectorBytes;
  // Testing at against head_size first keeps the subtraction from wrapping when the head is too
  // short to reach a second sector.
  const auto sync_at = [&](std::uint32_t at) {
    return at < head_size && HasSectorSync(head + at, head_size - at);
  };
  // The distance to the next sync tells the two raw sizes apart. The larger one is chosen only
  // when its sync is present and the smaller one's is not, so a head holding a single sector keeps
  // the plain raw size.
  if (!sync_at(kRawSectorBytes) && sync_at(kRawSectorWithSubchannelBytes)) {
    track.sector_size = kRawSectorWithSubchannelBytes;
  }
  return track;
}

// Works in two stages: the lines are gathered into files, tracks and index points, then the data
// track's place is computed from the points. Each TRACK belongs after a FILE, and an INDEX refers
// to the latest FILE and TRACK. Lines with other keywords, and blank ones, are ignored, but a
// malformed FILE, TRACK or INDEX line fails the whole sheet.
std::optional<DataTrack> ParseCueSheet(std::string_view text, std::string* error) {
  if (text.size() > kMaxSheetBytes || text.find('\0') != std::string_view::npos) {
    return Fail(error, "キューシートとして読めないファイルです。");
  }
  std::vector<std::string> files;
  std::vector<TrackMode> tracks;
  std::vector<CuePoint> points;
  int line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    // A UTF-8 byte order mark would otherwise become part of the first keyword and hide it.
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::string keyword = AsciiUpper(NextWord(line));
    bool ok = true;
    if (keyword == "FILE") {
      // FILE "name" TYPE, or an unquoted name (spaces and all) before the type.
      std::string_view name;
      if (line.starts_with('"')) {
        const std::size_t close = line.find('"', 1);
        if (close != std::string_view::npos) name = line.substr(1, close - 1);
      } else {
        const std::size_t last = line.find_last_of(" \t");
        name = Trim(last == std::string_view::npos ? line : line.substr(0, last));
      }
      ok = !name.empty();
      files.emplace_back(name);
    } else if (keyword == "TRACK") {
      const auto number = Number(NextWord(line), 99);
      const auto mode = CueMode(NextWord(line));
      // The written number is only checked for range; a track is known from here on by its
      // position in the list.
      ok = !files.empty() && number && *number > 0 && mode && tracks.size() < 99;
      if (ok) tracks.push_back(*mode);
    } else if (keyword == "INDEX") {
      const auto number = Number(NextWord(line), 99);
      const auto at = Msf(NextWord(line));
      ok = !tracks.empty() && number && at;
      // INDEX 02 and above must be well formed but are not kept, since they lie inside a track and
      // move neither its start nor its end.
      if (ok && *number <= 1) {
        points.push_back({files.size() - 1, tracks.size() - 1, *at, *number == 1, line_number});
      }
    }
    if (!ok) {
      return Fail(error, LineError(line_number));
    }
  }
  const auto data =
      std::find_if(tracks.begin(), tracks.end(), [](const TrackMode& t) { return t.data; });
  if (data == tracks.end()) {
    return Fail(error, "キューシートにデータのトラックがありません。");
  }
  const std::size_t data_track = static_cast<std::size_t>(data - tracks.begin());
  const auto start = std::find_if(points.begin(), points.end(), [&](const CuePoint& p) {
    return p.track == data_track && p.start;
  });
  if (start == points.end()) {
    return Fail(error, "キューシートのデータのトラックに INDEX 01 がありません。");
  }
  // Walk the index points of the data track's file up to its start: the sectors between two
  // points belong to the track of the first, each track at its own sector size.
  std::uint64_t bytes = 0, frame = 0;
  // Sector size of the previous point's track. Before the first point there is none, so sectors
  // ahead of it are counted at that point's own track's size.
  std::optional<std::uint32_t> size;
  for (auto p = points.begin(); p <= start; ++p) {
    if (p->file != start->file) continue;
    // Frames must not run backwards within one file; the unsigned subtraction below would wrap.
    if (p->frame < frame) {
      return Fail(error, LineError(p->line));
    }
    // With audio from frame 0, then a MODE1/2048 track with INDEX 00 at 100 and INDEX 01 at 250,
    // this adds 100 * 2352 and then 150 * 2048, so the data starts at byte 542400.
    bytes += (p->frame - frame) * size.value_or(tracks[p->track].sector_size);
    frame = p->frame;
    size = tracks[p->track].sector_size;
  }
  DataTrack track{files[start->file], bytes,        data->sector_size,
                  data->user_offset,  std::nullopt, std::nullopt};
  // Addresses count from the first track's INDEX 01; known when both are in the first file.
  const auto first = std::find_if(points.begin(), points.end(),
                                  [](const CuePoint& p) { return p.track == 0 && p.start; });
  // Frames restart at zero in every file, so for a data track in a later file the distance cannot
  // be taken from the frames alone and the address stays unset.
  if (start->file == 0 && first != points.end() && first->file == 0 &&
      start->frame >= first->frame) {
    track.address = start->frame - first->frame;
  }
  // The track ends where a later track's first point in the same file is.
  const auto next = std::find_if(start + 1, points.end(), [&](const CuePoint& p) {
    return p.file == start->file && p.track != data_track;
  });
  // Without a later track in this file the length stays unset. A next point at the same frame is
  // accepted and gives zero sectors.
  if (next != points.end()) {
    if (next->frame < start->frame) {
      return Fail(error, LineError(next->line));
    }
    track.sectors = next->frame - start->frame;
  }
  return track;
}

// Collects MODE, INDEX 0 and INDEX 1 from the [TRACK n] sections and ignores everything else. The
// image is taken to hold raw 2352-byte sectors from address 0, so a track's INDEX 1 gives both its
// disc address and, times the sector size, its byte offset.
std::optional<DataTrack> ParseCcdSheet(std::string_view text, std::string* error) {
  const std::string unreadable = "CCD ファイルが読めません。";
  if (text.size() > kMaxSheetBytes || text.find('\0') != std::string_view::npos) {
    return Fail(error, unreadable);
  }
  struct CcdTrack {
    std::optional<std::uint64_t> mode, index0, index1;
  };
  // Ordered by track number, so the search for the first data track and the step to the next one
  // do not depend on section order. Entries stay in place as others are added, which keeps current
  // valid.
  std::map<std::uint64_t, CcdTrack> tracks;
  CcdTrack* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.starts_with('[')) {
      const std::string section = AsciiUpper(line);
      // Cleared for every section, so that keys of a section other than a track's are not stored
      // in the track before it.
      current = nullptr;
      if (section.starts_with("[TRACK") && section.ends_with(']')) {
        // Takes what lies between "[TRACK" and "]": for "[TRACK 1]", 9 characters long, it is the
        // 2 characters from position 6, trimmed to "1".
        const auto number =
            Number(Trim(std::string_view(section).substr(6, section.size() - 7)), 99);
        if (!number) {
          return Fail(error, unreadable);
        }
        current = &tracks[*number];
      }
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!current || eq == std::string_view::npos) continue;
    const std::string key = AsciiUpper(Trim(line.substr(0, eq)));
    const std::string_view value = Trim(line.substr(eq + 1));
    std::optional<std::uint64_t>* field = key == "MODE"      ? &current->mode
                                          : key == "INDEX 0" ? &current->index0
                                          : key == "INDEX 1" ? &current->index1
                                                             : nullptr;
    if (!field) continue;
    *field = Number(value, kMaxSectors, true);
    // A known key with an unreadable value fails the sheet; a repeated key overwrites the earlier
    // value.
    if (!*field) {
      return Fail(error, unreadable);
    }
  }
  const auto data = std::find_if(tracks.begin(), tracks.end(), [](const auto& t) {
    // Mode 0 and tracks with no MODE line are not counted as data.
    return t.second.mode && *t.second.mode != 0;
  });
  if (data == tracks.end()) {
    return Fail(error, "CCD ファイルにデータのトラックがありません。");
  }
  const CcdTrack& t = data->second;
  if (*t.mode > 2 || !t.index1) {
    return Fail(error, unreadable);
  }
  DataTrack track{"",
                  *t.index1 * kRawSectorBytes,
                  kRawSectorBytes,
                  *t.mode == 1 ? 16u : 24u,
                  std::nullopt,
                  *t.index1};
  const auto next = std::next(data);
  if (next != tracks.end() && next->second.index1) {
    // The data ends where the next track's pregap begins, if one is given: INDEX 0 at 1000 and
    // INDEX 1 at 1150 after a start of 0 give 1000 sectors, not 1150.
    const std::uint64_t next_start = next->second.index0.value_or(*next->second.index1);
    if (next_start < *t.index1) {
      return Fail(error, unreadable);
    }
    track.sectors = next_start - *t.index1;
  }
  return track;
}

// Follows offsets from the header to the session blocks, and from each of those to its track
// blocks. Every table is checked to fit within size before it is read, and the first block
// accepted as a data track is returned.
std::optional<DataTrack> ParseMdsSheet(const std::uint8_t* data, std::size_t size,
                                       std::string* error) {
  constexpr std::size_t kHeader = 0x58, kSession = 0x18, kTrackBlock = 0x50;
  const std::string unreadable = "MDS ファイルが読めません。";
  // The length test covers the header fields read below, up to the four bytes at 0x50.
  if (size > kMaxSheetBytes || !StartsWith(data, size, "MEDIA DESCRIPTOR") || size < kHeader) {
    return Fail(error, unreadable);
  }
  if (data[0x10] != 1) {
    return Fail(error, "この版の MDS ファイルは読めません。");
  }
  const std::size_t sessions = U16(data + 0x14);
  const std::uint64_t session_blocks = U32(data + 0x50);
  // The offset is held in 64 bits, so adding the table's length to a 32-bit value from the file
  // cannot wrap past the check.
  if (sessions == 0 || session_blocks + sessions * kSession > size) {
    return Fail(error, unreadable);
  }
  for (std::size_t s = 0; s < sessions; ++s) {
    const std::uint8_t* session = data + session_blocks + s * kSession;
    const std::size_t blocks = session[0x0A];
    const std::uint64_t track_blocks = U32(session + 0x14);
    if (track_blocks + blocks * kTrackBlock > size) {
      return Fail(error, unreadable);
    }
    const auto block = [&](std::size_t i) { return data + track_blocks + i * kTrackBlock; };
    for (std::size_t i = 0; i < blocks; ++i) {
      const std::uint8_t* t = block(i);
      const int mode = t[0x00] & 0x0F, point = t[0x04];
      // Blocks whose point is outside 1 to 99 describe no track; those with another mode are
      // passed over as not being data.
      if (point < 1 || point > 99 || (mode != 0x2 && (mode < 0xA || mode > 0xC))) continue;
      DataTrack track{"", U64(t + 0x28), U16(t + 0x10), 0, std::nullopt, U32(t + 0x24)};
      switch (track.sector_size) {
        case kUserDataBytes:
          break;
        case 2336:
          track.user_offset = 8;
          break;
        case kRawSectorBytes:
        case kRawSectorWithSubchannelBytes:
          track.user_offset = mode == 0xA ? 16 : 24;
          break;
        default:
          // Refusing unknown sizes, zero among them, also keeps the division below from dividing
          // by zero.
          return Fail(error, unreadable);
      }
      // The track ends where the next track's data starts in the file.
      for (std::size_t j = i + 1; j < blocks; ++j) {
        const std::uint8_t* n = block(j);
        if (n[0x04] < 1 || n[0x04] > 99) continue;
        const std::uint64_t next_offset = U64(n + 0x28);
        if (next_offset > track.offset) {
          // Offsets 0 and 23520000 with 2352-byte sectors give 10000 sectors. When the next offset
          // is not larger, the length stays unknown.
          track.sectors = (next_offset - track.offset) / track.sector_size;
        }
        // Only the nearest following track block counts, whether or not it gave a length.
        break;
      }
      return track;
    }
  }
  return Fail(error, "MDS ファイルにデータのトラックがありません。");
}

std::optional<std::string> UnreadFormat(std::string_view extension, const std::uint8_t* head,
                                        std::size_t head_size, const std::uint8_t* tail,
                                        std::size_t tail_size) {
  struct Format {
    const char* name;
    std::string_view extension;
    // Signatures containing a NUL are given with an explicit length, since a string_view made from
    // a plain literal would stop before it.
    std::string_view magic;  // at the start; empty: known by its extension only
  };
  static constexpr Format kFormats[] = {{"CHD", ".chd", "MComprHD"},
                                        {"ECM", ".ecm", std::string_view("ECM\0", 4)},
                                        {"ISZ", ".isz", "IsZ!"},
                                        {"CSO", ".cso", "CISO"},
                                        {"DAA", ".daa", std::string_view("DAA\0", 4)},
                                        {"NRG", ".nrg", ""},
                                        {"CDI", ".cdi", ""},
                                        {"B5T", ".b5t", ""},
                                        {"B6T", ".b6t", ""},
                                        {"PDI", ".pdi", ""},
                                        {"UIF", ".uif", ""},
                                        {"MDX", ".mdx", ""}};
  const std::string ext = AsciiUpper(extension);
  for (const Format& f : kFormats) {
    // Either sign is enough, so a renamed file is still recognised by its signature, and a file
    // with a listed extension is named whatever it contains.
    if (ext == AsciiUpper(f.extension) || (!f.magic.empty() && StartsWith(head, head_size, f.magic))) {
      return f.name;
    }
  }
  // A Nero image ends in its footer: "NER5" and a 64-bit offset, or "NERO" and a 32-bit one.
  if (StartsWith(tail, tail_size, "NER5", tail_size >= 12 ? tail_size - 12 : tail_size) ||
      StartsWith(tail, tail_size, "NERO", tail_size >= 8 ? tail_size - 8 : tail_size)) {
    // A tail shorter than a footer is searched at its own end, where no signature fits, so the
    // subtraction cannot wrap.
    return "NRG";
  }
  return std::nullopt;
}

}  // namespace tamrik::setup
