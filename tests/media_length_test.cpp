/*
 * Checks that MediaLengthMs works out a playing time in milliseconds from the raw bytes of a WAVE
 * or MIDI file, and gives -1 for data it cannot time. The inputs are built in memory by the
 * support helpers, and some are then damaged at fixed byte offsets. Tables pair each input with
 * its expected length and a label that is printed on failure. A last test feeds in the shortened
 * forms of two valid files, one byte longer each time.
 */
#include "engine/music/media_length.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;
using test::EndOfTrack;
using test::Event;
using test::MidiFile;
using test::TempoEvent;
using test::Track;

// The delta is the wait in ticks since the previous event in the same track, so a track's length
// is the sum of its deltas.
Bytes NoteOn(std::uint32_t delta) {
  return Event(delta, {0x90, 60, 100});
}
Bytes NoteOff(std::uint32_t delta) {
  return Event(delta, {0x80, 60, 0});
}

TEST(MediaLength, WaveIsItsDataOverItsByteRate) {
  const Bytes wave = test::WaveFile(500, 8000);
  Bytes padded = wave;  // an odd-sized chunk before the data is padded to an even size
  // Offset 36 is the end of the RIFF header (12 bytes) and the format chunk (8 + 16), just before
  // the data chunk. The size field says 3, and the fourth byte is padding that a reader must step
  // over to find the data.
  padded.insert(padded.begin() + 36, {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
  Bytes cut = wave;  // data shorter than its chunk says: what is there plays
  // At 16000 bytes a second, the 4000 bytes left after the 44-byte header last 250 ms.
  cut.resize(44 + 4000);
  Bytes no_format = wave;
  // Byte 12 starts the format chunk's name; once changed, no chunk gives a byte rate to divide by.
  no_format[12] = 'x';
  const struct {
    const char* label;
    Bytes data;
    std::int64_t ms;
  } cases[] = {
      {"plain", wave, 500},
      {"padded chunk", padded, 500},
      {"cut short", cut, 250},
      {"no format chunk", no_format, -1},
      {"header only", Bytes(wave.begin(), wave.begin() + 12), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaLengthMs(c.data), c.ms) << c.label;
}

// Without a tempo event a quarter note lasts 500 ms, so 960 ticks at 480 per quarter give 1000 ms.
// Tempo applies across tracks from its own tick: with 100 ticks per quarter, a change to 1000 ms
// at tick 100 makes 200 ticks last 500 + 1000 = 1500 ms.
TEST(MediaLength, MidiFollowsTheTempoMapOfAllTracksToTheLatestEnd) {
  // For SMPTE divisions the high byte is the negative frame rate and the low byte the ticks per
  // frame: 0xE728 is -25 and 40, or 1000 ticks a second, whatever the tempo events say. Fractions
  // round up: one tick at 3 per quarter is 166.67 ms, expected as 167.
  const struct {
    const char* label;
    Bytes data;
    std::int64_t ms;
  } cases[] = {
      {"default tempo, 120 bpm",
       MidiFile(0, 480, {Track({NoteOn(0), NoteOff(960), EndOfTrack(0)})}), 1000},
      {"tempo change halfway",
       MidiFile(0, 480, {Track({NoteOn(0), TempoEvent(480, 250000), NoteOff(480), EndOfTrack(0)})}),
       750},
      {"end of track after a rest",
       MidiFile(0, 480, {Track({NoteOn(0), NoteOff(480), EndOfTrack(480)})}), 1000},
      {"no end of track: the last event", MidiFile(0, 480, {Track({NoteOn(0), NoteOff(240)})}),
       250},
      {"format 1: tempo track and a longer note track",
       MidiFile(1, 96,
                {Track({TempoEvent(0, 1000000), EndOfTrack(0)}),
                 Track({NoteOn(0), NoteOff(192), EndOfTrack(0)})}),
       2000},
      {"format 1: a tempo change in a later track times the earlier ones",
       MidiFile(1, 100,
                {Track({NoteOn(0), NoteOff(200), EndOfTrack(0)}),
                 Track({TempoEvent(100, 1000000), EndOfTrack(0)})}),
       1500},
      {"format 1: the first track is the longest",
       MidiFile(1, 100,
                {Track({NoteOn(0), NoteOff(400), EndOfTrack(0)}),
                 Track({NoteOn(0), NoteOff(100), EndOfTrack(0)})}),
       2000},
      {"a tempo event at the end changes nothing",
       MidiFile(1, 100,
                {Track({NoteOn(0), NoteOff(100), EndOfTrack(0)}),
                 Track({TempoEvent(100, 1), EndOfTrack(0)})}),
       500},
      {"running status, program change and pressure",
       MidiFile(0, 500,
                {Track({Event(0, {0xC0, 5}), Event(0, {0x90, 60, 100}), Event(100, {62, 100}),
                        Event(100, {64, 100}), Event(0, {0xD0, 40}), Event(100, {41}),
                        Event(100, {0x80, 60, 0}), Event(0, {62, 0}), EndOfTrack(0)})}),
       400},
      {"sysex and text events",
       MidiFile(0, 500,
                {Track({Event(0, {0xF0, 3, 0x7E, 0x7F, 0xF7}), Event(0, {0xFF, 0x01, 2, 'h', 'i'}),
                        NoteOn(0), NoteOff(300), Event(0, {0xF7, 1, 0}), EndOfTrack(0)})}),
       300},
      {"SMPTE 25 fps, 40 ticks per frame",
       MidiFile(0, 0xE728, {Track({TempoEvent(0, 1), NoteOn(0), NoteOff(1000), EndOfTrack(0)})}),
       1000},
      {"SMPTE 29.97 fps, 100 ticks per frame",
       MidiFile(0, 0xE364, {Track({NoteOn(0), NoteOff(2997), EndOfTrack(0)})}), 1000},
      {"an unknown chunk between tracks is skipped",
       Cat({MidiFile(1, 100, {Track({EndOfTrack(100)})}, 2),
            {'X', 'Y', 'Z', 'W', 0, 0, 0, 1, 9},
            Track({EndOfTrack(300)})}),
       1500},
      {"the longest delta", MidiFile(0, 500, {Track({EndOfTrack(0x0FFFFFFF)})}), 0x0FFFFFFF},
      {"a part millisecond rounds up", MidiFile(0, 3, {Track({EndOfTrack(1)})}), 167},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaLengthMs(c.data), c.ms) << c.label;
}

// Each input breaks one rule of the format, and the result must be -1 rather than a length for the
// part that could be read.
TEST(MediaLength, MalformedMidiIsRejected) {
  const Bytes good = MidiFile(0, 480, {Track({NoteOn(0), NoteOff(480), EndOfTrack(0)})});
  Bytes long_chunk = good;
  // After the 14-byte file header come the track's name and its four-byte big-endian length, so
  // byte 21 is the lowest byte of that length.
  long_chunk[21] += 1;  // the track says it is one byte longer than the file
  Bytes short_header = good;
  // Byte 7 is the lowest byte of the header's own length, which is normally 6.
  short_header[7] = 5;
  const struct {
    const char* label;
    Bytes data;
  } cases[] = {
      {"nothing", {}},
      {"not a media file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}},
      {"header only", Bytes(good.begin(), good.begin() + 14)},
      {"header shorter than 6", short_header},
      {"division 0", MidiFile(0, 0, {Track({EndOfTrack(0)})})},
      {"format 2", MidiFile(2, 480, {Track({EndOfTrack(0)})})},
      {"format 0 with two tracks",
       MidiFile(0, 480, {Track({EndOfTrack(0)}), Track({EndOfTrack(0)})})},
      {"no tracks", MidiFile(1, 480, {})},
      {"fewer tracks than declared", MidiFile(1, 480, {Track({EndOfTrack(0)})}, 2)},
      {"track chunk past the end", long_chunk},
      {"event cut off", MidiFile(0, 480, {Track({Event(0, {0x90, 60})})})},
      {"delta of five bytes",
       MidiFile(0, 480, {Track({{0x81, 0x80, 0x80, 0x80, 0x00}, {0xFF, 0x2F, 0}})})},
      {"running status without a status", MidiFile(0, 480, {Track({Event(0, {60, 100})})})},
      {"real-time byte in a track", MidiFile(0, 480, {Track({Event(0, {0xF8}), EndOfTrack(0)})})},
      {"meta longer than its track",
       MidiFile(0, 480, {Track({Event(0, {0xFF, 0x01, 0x7F, 'a'})})})},
      {"SMPTE with 0 ticks per frame", MidiFile(0, 0xE700, {Track({EndOfTrack(10)})})},
      {"SMPTE with 31 fps", MidiFile(0, 0xE128, {Track({EndOfTrack(10)})})},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaLengthMs(c.data), -1) << c.label;
}

TEST(MediaLength, EveryTruncationOfAFileIsReadWithinItsBuffer) {
  // Under the sanitizers this proves that no prefix is read past its end. A MIDI file cut
  // anywhere is malformed; a WAVE file cut inside its data plays the samples it holds.
  const Bytes midi = MidiFile(
      1, 96,
      {Track({TempoEvent(0, 400000), Event(0, {0xFF, 0x03, 3, 'a', 'b', 'c'}), EndOfTrack(0)}),
       Track({Event(0, {0xF0, 2, 1, 0xF7}), NoteOn(10), Event(5, {61, 1}), NoteOff(300),
              EndOfTrack(0)})});
  const Bytes wave = test::WaveFile(20, 8000);  // 44 header bytes, 16000 bytes a second
  // Both whole files must be readable first; otherwise the -1 expected for the cuts would prove
  // nothing.
  ASSERT_GT(MediaLengthMs(midi), 0);
  ASSERT_EQ(MediaLengthMs(wave), 20);
  for (const Bytes* file : {&midi, &wave}) {
    // The loop stops one byte short of the full size, since the whole MIDI file is valid and would
    // not give -1.
    for (std::size_t n = 0; n < file->size(); ++n) {
      SCOPED_TRACE(testing::Message() << (file == &midi ? "MIDI" : "WAVE") << " cut to " << n);
      // A copy of exactly n bytes, so that the sanitizers see its end.
      const Bytes prefix(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(n));
      // A WAVE cut within its 44 header bytes gives -1, and a cut at exactly 44 gives 0. Part
      // milliseconds are dropped here, unlike for MIDI: 15 data bytes give 0 and 16 give 1.
      const std::int64_t expected =
          file == &midi || n < 44 ? -1 : static_cast<std::int64_t>(n - 44) * 1000 / 16000;
      EXPECT_EQ(MediaLengthMs(prefix), expected);
    }
  }
}

}  // namespace
}  // namespace tamrik
