// Where the browser build's music sounds: the page's music object, behind an interface so
// that the player's rules can be tested without a browser.
#pragma once

#include <cstdint>
#include <vector>

namespace tamrik::web {

class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  // Hands over a copy of a whole WAVE (midi false) or MIDI file in place of the piece open
  // before; the output decodes it in the background. False when it cannot take the piece.
  virtual bool Open(bool midi, const std::vector<std::uint8_t>& data) = 0;
  // Plays the open piece from its beginning as soon as it can sound.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual void SetVolume(int percent) = 0;
  // Milliseconds the piece has sounded since Play(), on the audio clock; 0 while it cannot
  // sound yet (before the page's first user gesture, or while it is being decoded).
  virtual double ElapsedMs() const = 0;
};

}  // namespace tamrik::web
