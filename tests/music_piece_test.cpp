// Reading a music piece: what every media player takes, and what it refuses.
#include "engine/music/music_piece.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik {
namespace {

TEST(MusicPiece, TakesWaveAndMidiByTheirContentAndRefusesTheRest) {
  const test::Bytes wave = test::WaveFile(300);
  const test::Bytes midi = test::MidiNote(500);
  test::Bytes cut_header = midi;
  cut_header.resize(12);  // the MThd header cut short
  test::Bytes cut_wave = wave;
  cut_wave.resize(20);  // the fmt chunk cut short
  const struct {
    const char* name;
    test::Bytes bytes;
    std::size_t limit;
    MusicPieceError error;
    bool midi;
    std::int64_t length_ms;
  } cases[] = {
      {"A.WAV", wave, kMaxMusicPieceBytes, MusicPieceError::None, false, 300},
      {"B.MID", midi, kMaxMusicPieceBytes, MusicPieceError::None, true, 500},
      // The kind comes from the magic, never from the name.
      {"MIDI.WAV", midi, kMaxMusicPieceBytes, MusicPieceError::None, true, 500},
      {"WAVE.MID", wave, kMaxMusicPieceBytes, MusicPieceError::None, false, 300},
      {"EMPTY.WAV", {}, kMaxMusicPieceBytes, MusicPieceError::NotWaveOrMidi, false, 0},
      {"CUT.MID", cut_header, kMaxMusicPieceBytes, MusicPieceError::NotWaveOrMidi, false, 0},
      {"CUT.WAV", cut_wave, kMaxMusicPieceBytes, MusicPieceError::NotWaveOrMidi, false, 0},
      // At the limit a piece is taken whole; one byte over, it is refused, never cut short.
      {"LIMIT.WAV", wave, wave.size(), MusicPieceError::None, false, 300},
      {"OVER.WAV", wave, wave.size() - 1, MusicPieceError::TooLarge, false, 0},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir.path() / c.name, c.bytes);
    const MusicPiece piece = ReadMusicPiece(dir.str() + c.name, c.limit);
    EXPECT_EQ(piece.error, c.error);
    EXPECT_EQ(piece.ok(), c.error == MusicPieceError::None);
    EXPECT_EQ(piece.midi, c.midi);
    EXPECT_EQ(piece.length_ms, c.length_ms);
    EXPECT_EQ(piece.data, piece.ok() ? c.bytes : test::Bytes{});
  }
  EXPECT_EQ(ReadMusicPiece(dir.str() + "NONE.WAV").error, MusicPieceError::Unreadable);
  // Found whatever the letter case of its name, as data from old media needs.
  EXPECT_TRUE(ReadMusicPiece(dir.str() + "a.wav").ok());
}

}  // namespace
}  // namespace tamrik
