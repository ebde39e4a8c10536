// Tiny WAVE and MIDI files written by the tests themselves.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tamrik::test {

using Bytes = std::vector<std::uint8_t>;

// A 16-bit mono PCM WAVE file of this many milliseconds: a 440 Hz tone, or silence.
Bytes WaveFile(int milliseconds, int sample_rate = 22050, bool tone = true);

// MIDI building blocks. An event is its delta time followed by its bytes.
Bytes Vlq(std::uint32_t value);
Bytes Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes);
Bytes TempoEvent(std::uint32_t delta, std::uint32_t microseconds_per_quarter);
Bytes EndOfTrack(std::uint32_t delta);
// An MTrk chunk holding these events as they are (add EndOfTrack yourself).
Bytes Track(std::initializer_list<Bytes> events);
// An MThd header with these fields followed by the tracks.
Bytes MidiFile(std::uint16_t format, std::uint16_t division, std::initializer_list<Bytes> tracks,
               int declared_tracks = -1);
// A format-0 file with one piano note sounding for this many milliseconds (120 bpm,
// 500 ticks per quarter note, so a tick is a millisecond).
Bytes MidiNote(int milliseconds);

}  // namespace tamrik::test
