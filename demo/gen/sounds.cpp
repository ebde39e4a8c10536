// Music: each piece is a small score, written as General MIDI files (one voicing for the
// SC55 kind of module, a richer one for the SC88 kind) and synthesised into 16-bit PCM
// WAVE files that loop seamlessly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/gen/generators.h"

namespace demo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The values double as MIDI channel numbers in Midi and as indexes into Programs, so a new voice
// must go before kVoices, which is the count.
enum Voice { kMelody, kArpeggio, kBass, kVoices };

struct Note {
  int key;      // MIDI key number
  double beat;  // start, in beats
  double len;   // length, in beats
  int velocity;
  Voice voice;
};

struct Programs {
  int bank[kVoices];     // controller 0 value (0 for General MIDI's own)
  int program[kVoices];  // 0-based General MIDI program
};

struct Piece {
  const char* name;
  int bpm;
  // Sets both the sample count of the WAVE file and the end-of-track position of the MIDI file.
  double beats;
  std::vector<Note> notes;
  Programs sc55;
  Programs sc88;
};

// Chord tones from the root, in the octave below middle C.
std::vector<int> Chord(char name) {
  // Upper case is a major triad and lower case a minor one: 'E' has its third 4 semitones up (40
  // to 44), 'a' only 3 (45 to 48).
  switch (name) {
    case 'C':
      return {48, 52, 55};
    case 'a':
      return {45, 48, 52};
    case 'F':
      return {41, 45, 48};
    case 'G':
      return {43, 47, 50};
    case 'd':
      return {50, 53, 57};
    case 'E':
      return {40, 44, 47};
    default:
      throw std::logic_error("unknown chord");
  }
}

// One bar per chord: a bass note, and eighth-note arpeggios.
void Accompany(Piece& piece, const std::string& chords, bool arpeggio) {
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const std::vector<int> c = Chord(chords[bar]);
    const double start = 4.0 * static_cast<double>(bar);
    piece.notes.push_back({c[0] - 12, start, 4, 80, kBass});
    if (!arpeggio) continue;
    // For 'C' this gives the keys 48, 64, 67, 72, 67, 64, 72, 67.
    const int pattern[8] = {c[0],      c[1] + 12, c[2] + 12, c[0] + 24,
                            c[2] + 12, c[1] + 12, c[0] + 24, c[2] + 12};
    for (int i = 0; i < 8; ++i) {
      piece.notes.push_back({pattern[i], start + 0.5 * i, 0.5, i % 4 == 0 ? 72 : 58, kArpeggio});
    }
  }
}

// A melody as (key, beats) pairs; key 0 is a rest.
void Melody(Piece& piece, const std::vector<std::pair<int, double>>& line) {
  double at = 0;
  for (const auto& [key, beats] : line) {
    // A rest adds no note but still advances the time below, so later notes keep their place.
    if (key) piece.notes.push_back({key, at, beats, 96, kMelody});
    at += beats;
  }
}

std::vector<Piece> Pieces() {
  std::vector<Piece> pieces;
  // After school: a bright tune in C, looped on the title and the path up the hill.
  Piece day{"BGM01", 112, 32, {}, {{0, 0, 0}, {73, 46, 32}}, {{0, 8, 0}, {73, 46, 35}}};
  Melody(day,
         {{76, 1}, {79, 1}, {84, 1.5}, {83, 0.5}, {81, 2}, {76, 2}, {77, 1}, {81, 1},   {84, 1},
          {81, 1}, {79, 3}, {74, 1},   {76, 1},   {79, 1}, {84, 1}, {88, 1}, {86, 1.5}, {84, 0.5},
          {81, 2}, {77, 1}, {81, 1},   {86, 1},   {84, 1}, {83, 2}, {79, 2}});
  // Eight chords of four beats fill the piece's 32 beats, and the melody lengths above also add up
  // to 32. Change them together, or the loop gets a gap or an overlap.
  Accompany(day, "CaFGCadG", true);
  pieces.push_back(day);
  // Under the stars: slow, in A minor, looped on the hill.
  Piece night{"BGM02", 76, 32, {}, {{0, 0, 0}, {8, 46, 32}}, {{0, 0, 0}, {11, 46, 43}}};
  Melody(night, {{76, 2},
                 {81, 2},
                 {84, 3},
                 {81, 1},
                 {79, 2},
                 {76, 2},
                 {74, 3},
                 {0, 1},
                 {76, 1},
                 {81, 1},
                 {83, 1},
                 {84, 1},
                 {81, 3},
                 {77, 1},
                 {79, 2},
                 {83, 2},
                 {80, 4}});
  Accompany(night, "aFCGaFGE", true);
  pieces.push_back(night);
  // The ending: a short fanfare played once.
  Piece ending{"ED01", 96, 16, {}, {{0, 0, 0}, {56, 48, 32}}, {{0, 0, 0}, {60, 48, 32}}};
  Melody(ending, {{81, 1}, {84, 1}, {89, 2}, {91, 1}, {89, 1}, {86, 2}, {88, 4}, {84, 4}});
  // Written out by hand instead of through Accompany: F and G for a bar each, then C held for two.
  // The block chords use the arpeggio voice, so they share its channel, program and decay.
  ending.notes.push_back({41, 0, 4, 80, kBass});
  ending.notes.push_back({43, 4, 4, 80, kBass});
  ending.notes.push_back({36, 8, 8, 84, kBass});
  for (const int key : {65, 69, 72}) ending.notes.push_back({key, 0, 4, 64, kArpeggio});
  for (const int key : {67, 71, 74}) ending.notes.push_back({key, 4, 4, 64, kArpeggio});
  for (const int key : {64, 67, 72}) ending.notes.push_back({key, 8, 8, 70, kArpeggio});
  pieces.push_back(ending);
  return pieces;
}

void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this check covers opening too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Appends the low n bytes of v, highest first, as MIDI headers need: 480 in 2 bytes is 01 E0. n
// may be at most 4, the width of v.
void PutBE(Bytes& b, std::uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The same with the lowest byte first, as RIFF needs: 22050 in 4 bytes is 22 56 00 00.
void PutLE(Bytes& b, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Splits v into 7-bit groups, collected lowest first and written highest first, with the top bit
// set on all but the last byte: 480 becomes 83 60. The loop body runs at least once, so 0 still
// yields one byte.
void PutVarLen(Bytes& b, std::uint32_t v) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n > 1) b.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
  b.push_back(groups[0]);
}

// A Standard MIDI File of format 0 at 480 ticks per beat.
Bytes Midi(int bpm, double beats, const std::vector<Note>& notes, const Programs* programs) {
  constexpr int kTicks = 480;
  struct Event {
    std::uint32_t tick;
    int order;  // note-offs before controls before note-ons at the same tick
    Bytes data;
  };
  std::vector<Event> events;
  // Microseconds per beat, rounded down: 112 bpm gives 535714, stored below as the bytes 08 2C A2.
  // bpm must not be 0.
  const std::uint32_t tempo = 60000000u / static_cast<std::uint32_t>(bpm);
  events.push_back({0,
                    1,
                    {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(tempo >> 16),
                     static_cast<std::uint8_t>(tempo >> 8), static_cast<std::uint8_t>(tempo)}});
  if (programs) {
    for (int v = 0; v < kVoices; ++v) {
      const auto ch = static_cast<std::uint8_t>(v);
      // The bank select pair, controllers 0 and 32, has to precede the program change, because a
      // bank only takes effect with the next program change.
      events.push_back({0,
                        1,
                        {static_cast<std::uint8_t>(0xB0 | ch), 0,
                         static_cast<std::uint8_t>(programs->bank[v])}});
      events.push_back({0, 1, {static_cast<std::uint8_t>(0xB0 | ch), 32, 0}});
      events.push_back({0,
                        1,
                        {static_cast<std::uint8_t>(0xC0 | ch),
                         static_cast<std::uint8_t>(programs->program[v])}});
      events.push_back({0,
                        1,
                        {static_cast<std::uint8_t>(0xB0 | ch), 7,
                         static_cast<std::uint8_t>(v == kMelody ? 110 : 90)}});
    }
  }
  for (const Note& n : notes) {
    const auto ch = static_cast<std::uint8_t>(n.voice);
    const auto on = static_cast<std::uint32_t>(std::lround(n.beat * kTicks));
    // Releasing 10 ticks early keeps a repeated key from running into its next strike: half a beat
    // from 0 sounds from tick 0 to 230. A note must therefore last longer than 10 ticks.
    const auto off = static_cast<std::uint32_t>(std::lround((n.beat + n.len) * kTicks)) - 10;
    events.push_back({on,
                      2,
                      {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(n.key),
                       static_cast<std::uint8_t>(n.velocity)}});
    events.push_back(
        {off, 0, {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(n.key), 64}});
  }
  // The sort must be stable: the setup events all share tick 0 and order 1, and only their
  // insertion order keeps bank before program.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  Bytes track;
  std::uint32_t now = 0;
  for (const Event& e : events) {
    PutVarLen(track, e.tick - now);
    now = e.tick;
    track.insert(track.end(), e.data.begin(), e.data.end());
  }
  const auto end = static_cast<std::uint32_t>(std::lround(beats * kTicks));
  // Pads the track to its full length, since the last note-off falls short of it: for 32 beats,
  // from tick 15350 to 15360. The test keeps the unsigned difference from wrapping when a note
  // ends later.
  PutVarLen(track, end > now ? end - now : 0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  Bytes file = {'M', 'T', 'h', 'd'};
  PutBE(file, 6, 4);
  PutBE(file, 0, 2);  // format 0
  PutBE(file, 1, 2);  // one track
  PutBE(file, kTicks, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutBE(file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

constexpr int kRate = 22050;

Bytes Wave(const std::vector<std::int16_t>& samples) {
  Bytes b = {'R', 'I', 'F', 'F'};
  const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36.
  PutLE(b, 36 + data_size, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLE(b, 16, 4);
  PutLE(b, 1, 2);  // PCM
  PutLE(b, 1, 2);  // mono
  PutLE(b, kRate, 4);
  PutLE(b, kRate * 2, 4);
  PutLE(b, 2, 2);
  PutLE(b, 16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  PutLE(b, data_size, 4);
  for (const std::int16_t s : samples) PutLE(b, static_cast<std::uint16_t>(s), 2);
  return b;
}

// Renders the score; sound that rings past the end wraps to the beginning when looped,
// so the piece repeats without a seam.
std::vector<std::int16_t> Synthesise(const Piece& piece, bool looped) {
  const double seconds_per_beat = 60.0 / piece.bpm;
  // At 96 bpm, 16 beats last 10 seconds, or 220500 samples.
  const auto length = static_cast<std::size_t>(piece.beats * seconds_per_beat * kRate);
  std::vector<double> mix(length, 0.0);
  constexpr double kPi = 3.14159265358979323846;
  for (const Note& n : piece.notes) {
    // Equal temperament around key 69 at 440 Hz; 12 keys up, key 81 gives 880 Hz.
    const double freq = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
    const double amp = n.velocity / 127.0 *
                       (n.voice == kMelody ? 0.34
                        : n.voice == kBass ? 0.30
                                           : 0.16);
    const double decay = n.voice == kMelody ? 0.9 : n.voice == kBass ? 1.4 : 0.45;
    const double held = n.len * seconds_per_beat;
    // Arpeggio notes ring for at least 1.2 seconds, however short they are written, so they blend
    // into chords. The other voices get 0.12 seconds for their release.
    const double ring = n.voice == kArpeggio ? std::max(held, 1.2) : held + 0.12;
    const auto start = static_cast<std::size_t>(n.beat * seconds_per_beat * kRate);
    const auto count = static_cast<std::size_t>(ring * kRate);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The 8 ms ramp avoids a click at the start; decay is the time in seconds in which the note
      // falls to 1/e.
      double env = std::min(1.0, t / 0.008) * std::exp(-t / decay);
      // The linear fade reaches zero just where count ends, so the note does not break off with a
      // click.
      if (n.voice != kArpeggio && t > held) env *= std::max(0.0, 1.0 - (t - held) / 0.12);
      const double ph = 2 * kPi * freq * t;
      double v = std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
      // The melody replaces the plain tone with one whose phase swings by half a radian 5.5 times
      // a second, a vibrato.
      if (n.voice == kMelody)
        v = std::sin(ph + 0.5 * std::sin(2 * kPi * 5.5 * t)) + 0.2 * std::sin(2 * ph);
      std::size_t at = start + i;
      if (at >= length) {
        if (!looped) break;
        // Modulo rather than one subtraction, so a tail longer than the whole piece still lands
        // inside the buffer.
        at %= length;
      }
      mix[at] += amp * env * v;
    }
  }
  double peak = 1e-9;
  for (const double s : mix) peak = std::max(peak, std::abs(s));
  // Only ever turns the mix down: a peak of 1.7 is halved to 0.85, while a peak of 0.5 stays as it
  // is. Samples thus stay within 16 bits, and the tiny starting peak prevents a division by zero
  // on silence.
  const double gain = std::min(1.0, 0.85 / peak) * 32767.0;
  std::vector<std::int16_t> out(length);
  for (std::size_t i = 0; i < length; ++i) {
    out[i] = static_cast<std::int16_t>(std::lround(mix[i] * gain));
  }
  return out;
}

}  // namespace

void WriteSounds(const fs::path& sound) {
  // The probes: a moment of silence, and a MIDI file without notes.
  Save((sound / "QV00.WAV").string(), Wave(std::vector<std::int16_t>(kRate / 20, 0)));
  // Without programs or notes the track holds just the tempo and the end mark one beat later.
  Save((sound / "QV00.MID").string(), Midi(120, 1, {}, nullptr));
  for (const Piece& piece : Pieces()) {
    const std::string file = std::string(piece.name);
    const bool looped = file != "ED01";
    Save((sound / (file + ".WAV")).string(), Wave(Synthesise(piece, looped)));
    Save((sound / (file + ".MID")).string(),
         Midi(piece.bpm, piece.beats, piece.notes, &piece.sc55));
    // The SC88 folder must already exist: opening an ofstream creates no directories, and Save
    // would throw.
    Save((sound / "SC88" / (file + ".MID")).string(),
         Midi(piece.bpm, piece.beats, piece.notes, &piece.sc88));
  }
}

}  // namespace demo
