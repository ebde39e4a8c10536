// Where a disc image keeps its ISO 9660 data: the first data track of a cue sheet, a CCD file
// or an MDS file, raw sectors told by their sync pattern, and the image formats that are
// recognised by name or magic but not read. Pure functions on bytes already read, so that
// malformed sheets are tested and fuzzed without files. Errors are Japanese sentences for
// the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamrik::setup {

// Bytes of user data in a data sector, the size of an ISO 9660 logical block.
inline constexpr std::uint32_t kUserDataBytes = 2048;
// A raw CD sector: sync, header, user data and error correction.
inline constexpr std::uint32_t kRawSectorBytes = 2352;
// A raw sector followed by its 96 bytes of subchannel data.
inline constexpr std::uint32_t kRawSectorWithSubchannelBytes = 2448;
// Sheets and descriptor files are small; anything longer is not one.
inline constexpr std::size_t kMaxSheetBytes = 1 << 20;

// The first data track as stored in a file: sectors of sector_size bytes from offset, each
// with kUserDataBytes of user data at user_offset.
struct DataTrack {
  std::string file;  // the file as a cue sheet names it; empty for CCD and MDS (the image beside)
  std::uint64_t offset = 0;
  std::uint32_t sector_size = kUserDataBytes;
  std::uint32_t user_offset = 0;
  std::optional<std::uint64_t> sectors;  // the track's length; unset: up to the end of the file
  // The disc address of the track's first sector when the sheet gives it: a file system in a
  // track after the first may count its block addresses from the disc's start.
  std::optional<std::uint64_t> address;
};

// Whether bytes begin with the sync pattern of a raw data sector: 00, ten FF, 00.
bool HasSectorSync(const std::uint8_t* data, std::size_t size);

// The user data offset a raw sector's header gives: 16 for Mode 1, 24 for Mode 2 (Form 1,
// after its 8-byte subheader); nullopt for another mode byte or a sector too short.
std::optional<std::uint32_t> RawUserOffset(const std::uint8_t* sector, std::size_t size);

// The data track of a file named without its sheet, judged by its first bytes: raw sectors of
// 2352 bytes (2448 when the next sync pattern is there) when it starts with the sync pattern,
// else 2048-byte sectors from the start (a plain ISO).
std::optional<DataTrack> DetectTrack(const std::uint8_t* head, std::size_t head_size,
                                     std::string* error);

// The first data track of a cue sheet (FILE, TRACK and INDEX lines; the rest is passed over).
// Its offset counts the sectors of the tracks before it in the same file, each at its own
// sector size; its length ends where the next track in that file starts.
std::optional<DataTrack> ParseCueSheet(std::string_view text, std::string* error);

// The first data track of a CCD file ([TrackN] sections with MODE= and INDEX 1=); its image
// holds 2352-byte sectors from address 0.
std::optional<DataTrack> ParseCcdSheet(std::string_view text, std::string* error);

// The first data track of an MDS descriptor (binary, little-endian). Fields read:
//   header (88 bytes): "MEDIA DESCRIPTOR" at 0; version major at 0x10 (1 is read);
//     session count (u16) at 0x14; offset of the session blocks (u32) at 0x50.
//   session block (24 bytes each): block count (u8) at 0x0A; offset of its track blocks (u32)
//     at 0x14.
//   track block (80 bytes each): mode at 0x00 (low nibble: 9 audio, A Mode 1, B Mode 2,
//     C Mode 2 Form 1, D Mode 2 Form 2); point (track number, 1-99; A0 and up are table
//     entries) at 0x04; sector size (u16) at 0x10, 2448 with interleaved subchannel; start
//     sector (u32) at 0x24; byte offset in the MDF file (u64) at 0x28.
std::optional<DataTrack> ParseMdsSheet(const std::uint8_t* data, std::size_t size,
                                       std::string* error);

// The name of an image format that is recognised but not read ("CHD", "NRG", ...), from the
// file's extension (lower case, with its dot), its first bytes and its last bytes.
std::optional<std::string> UnreadFormat(std::string_view extension, const std::uint8_t* head,
                                        std::size_t head_size, const std::uint8_t* tail,
                                        std::size_t tail_size);

}  // namespace tamrik::setup
