// A music piece read for playing: the whole file, whether it is MIDI (by its magic, not its
// name) and how long it plays. Every media player reads its pieces here, so that they all
// take and refuse the same files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tamrik {

// Larger files are refused: no WAVE or MIDI piece of a game comes near it, and a piece is
// held whole in memory while it plays.
inline constexpr std::size_t kMaxMusicPieceBytes = 256u << 20;

enum class MusicPieceError {
  None,
  Unreadable,     // missing, or cannot be read
  TooLarge,       // longer than the limit: refused whole rather than played cut short
  NotWaveOrMidi,  // no well-formed WAVE or MIDI file
};

struct MusicPiece {
  MusicPieceError error = MusicPieceError::Unreadable;
  std::vector<std::uint8_t> data;  // the whole file; empty unless error is None
  bool midi = false;               // a MIDI file, else a WAVE file
  std::int64_t length_ms = 0;      // how long it plays (MediaLengthMs)

  bool ok() const { return error == MusicPieceError::None; }
};

// The piece in the file at path (found case-insensitively, as data from old media needs).
MusicPiece ReadMusicPiece(const std::string& path, std::size_t max_bytes = kMaxMusicPieceBytes);

// The piece that these bytes make (a file's whole content).
MusicPiece MusicPieceOf(std::vector<std::uint8_t> data);

}  // namespace tamrik
