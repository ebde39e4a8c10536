/*
 * Composes WAVE and MIDI files as byte vectors in memory. WAVE numbers go through Le and MIDI
 * numbers through Be, because the two formats store their bytes in opposite orders. A MIDI file
 * grows from the inside out: Vlq encodes the delta time for Event, Track wraps the joined events
 * in a chunk, and MidiFile puts the header before the tracks.
 */
#include "support/media_files.h"

#include <cmath>

namespace tamrik::test {
namespace {

void Le(Bytes& out, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Be(Bytes& out, std::uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Tag(Bytes& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

Bytes WaveFile(int milliseconds, int sample_rate, bool tone) {
  const std::uint32_t samples = static_cast<std::uint32_t>(sample_rate) * milliseconds / 1000;
  Bytes out;
  Tag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 36 covers "WAVE", the fmt chunk and the data
  // header. 100 ms at 22050 Hz is 2205 samples, so 4410 data bytes and a size of 4446.
  Le(out, 36 + samples * 2, 4);
  Tag(out, "WAVE");
  Tag(out, "fmt ");
  Le(out, 16, 4);
  Le(out, 1, 2);  // PCM
  Le(out, 1, 2);  // mono
  Le(out, sample_rate, 4);
  Le(out, sample_rate * 2, 4);
  Le(out, 2, 2);
  Le(out, 16, 2);
  Tag(out, "data");
  Le(out, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double v = tone ? 12000 * std::sin(2 * M_PI * 440 * i / sample_rate) : 0;
    // Goes through int16_t first, since converting a negative double straight to an unsigned type
    // is undefined.
    Le(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
  }
  return out;
}

// Seven bits per byte, highest group first, with the top bit set on all but the last byte. 500
// becomes 83 74 in hex, and 0 still gives one byte, 00.
Bytes Vlq(std::uint32_t value) {
  Bytes out{static_cast<std::uint8_t>(value & 0x7F)};
  while (value >>= 7) out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  return out;
}

Bytes Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
  Bytes out = Vlq(delta);
  out.insert(out.end(), bytes);
  return out;
}

Bytes TempoEvent(std::uint32_t delta, std::uint32_t us) {
  // The tempo has three bytes, so us must fit in 24 bits; 500000 is written as 07 A1 20 in hex.
  return Event(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16),
                       static_cast<std::uint8_t>(us >> 8), static_cast<std::uint8_t>(us)});
}

Bytes EndOfTrack(std::uint32_t delta) {
  return Event(delta, {0xFF, 0x2F, 0x00});
}

Bytes Track(std::initializer_list<Bytes> events) {
  Bytes body;
  for (const Bytes& e : events) body.insert(body.end(), e.begin(), e.end());
  Bytes out;
  Tag(out, "MTrk");
  // The length counts the events alone, which is why the body is gathered before the header is
  // written.
  Be(out, static_cast<std::uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes MidiFile(std::uint16_t format, std::uint16_t division, std::initializer_list<Bytes> tracks,
               int declared_tracks) {
  Bytes out;
  Tag(out, "MThd");
  Be(out, 6, 4);
  Be(out, format, 2);
  // A negative count means the real number of tracks; any other value is written as given, even if
  // it disagrees with them.
  Be(out, declared_tracks >= 0 ? declared_tracks : static_cast<int>(tracks.size()), 2);
  Be(out, division, 2);
  for (const Bytes& t : tracks) out.insert(out.end(), t.begin(), t.end());
  return out;
}

Bytes MidiNote(int milliseconds) {
  const auto ms = static_cast<std::uint32_t>(milliseconds);
  return MidiFile(0, 500,
                  {Track({TempoEvent(0, 500000), Event(0, {0xC0, 0x00}), Event(0, {0x90, 60, 110}),
                          Event(ms, {0x80, 60, 0}), EndOfTrack(0)})});
}

}  // namespace tamrik::test
