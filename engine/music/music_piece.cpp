/*
 * Turns a file, or bytes already in memory, into a piece with its kind and length, or into an
 * error without data.
 */
#include "engine/music/music_piece.h"

#include <cstring>

#include "engine/music/media_length.h"
#include "engine/platform/files.h"

namespace tamrik {

MusicPiece ReadMusicPiece(const std::string& path, std::size_t max_bytes) {
  bool too_long = false;
  // Passing too_long makes an oversized file come back as nothing instead of its first max_bytes.
  auto data = ReadWholeFile(path, max_bytes, &too_long);
  if (!data) {
    MusicPiece refused;
    refused.error = too_long ? MusicPieceError::TooLarge : MusicPieceError::Unreadable;
    return refused;
  }
  return MusicPieceOf(std::move(*data));
}

MusicPiece MusicPieceOf(std::vector<std::uint8_t> data) {
  MusicPiece piece;
  const std::int64_t length_ms = MediaLengthMs(data);
  // Only a negative length refuses; a piece of length 0 is accepted.
  if (length_ms < 0) {
    piece.error = MusicPieceError::NotWaveOrMidi;
    return piece;
  }
  piece.error = MusicPieceError::None;
  piece.midi = data.size() >= 4 && std::memcmp(data.data(), "MThd", 4) == 0;
  piece.length_ms = length_ms;
  piece.data = std::move(data);
  return piece;
}

}  // namespace tamrik
