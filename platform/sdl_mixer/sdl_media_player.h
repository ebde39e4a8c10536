// platform/sdl_mixer: the desktop's music: WAVE and MIDI through SDL2_mixer, with the General
// MIDI soundfont it finds.
//
// The media player over SDL2_mixer: WAVE and MIDI (through FluidSynth and a GM soundfont).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/music/piece_player.h"

struct _Mix_Music;

namespace tamrik::sdl {

// A MIDI piece counts as ended once its own timing says its last track has ended (the
// synthesiser may still be sounding, or not have noticed the end yet); at that moment it is
// stopped, so that a repeat follows without a gap.
class SdlMediaPlayer final : public PiecePlayer {
 public:
  SdlMediaPlayer();
  ~SdlMediaPlayer() override;

  void Stop() override;
  bool Stopped() const override;
  void SetVolume(int percent) override;

 private:
  // SDL_mixer decodes the piece from memory, which is kept while it is open.
  bool OpenPiece(MusicPiece piece) override;
  void ClosePiece() override;
  // Starts the piece at the volume set and its clock for the MIDI end.
  bool PlayPiece() override;

  bool audio_ok_ = false;
  std::vector<std::uint8_t> data_;  // the open file, which the decoder reads from
  _Mix_Music* music_ = nullptr;
  int volume_ = 100;  // percent
  bool midi_ = false;
  std::chrono::milliseconds midi_length_{0};
  std::chrono::steady_clock::time_point started_;
  mutable bool playing_ = false;  // played and neither stopped nor past its end
};

}  // namespace tamrik::sdl
