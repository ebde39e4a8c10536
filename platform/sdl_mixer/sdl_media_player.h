// platform/sdl_mixer: the desktop's music: WAVE and MIDI through SDL2_mixer, with the General
// MIDI soundfont it finds.
//
// The media player over SDL2_mixer: WAVE and MIDI (through FluidSynth and a GM soundfont).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

struct _Mix_Music;

namespace tamrik::sdl {

// Opens only files that decode as WAVE or MIDI. A MIDI piece counts as ended once its own
// timing says its last track has ended (the synthesiser may still be sounding, or not have
// noticed the end yet); at that moment it is stopped, so that a repeat follows without a gap.
class SdlMediaPlayer final : public MediaPlayer {
 public:
  SdlMediaPlayer();
  ~SdlMediaPlayer() override;
  SdlMediaPlayer(const SdlMediaPlayer&) = delete;
  SdlMediaPlayer& operator=(const SdlMediaPlayer&) = delete;

  const std::string& FileName() const override { return file_name_; }
  void SetFileName(const std::string& path) override { file_name_ = path; }
  bool Open() override;
  void Play() override;
  void Stop() override;
  bool Stopped() const override;
  int Error() const override { return error_; }
  void SetVolume(int percent) override;

 private:
  void Close();

  bool audio_ok_ = false;
  std::string file_name_;
  std::vector<std::uint8_t> data_;  // the open file, which the decoder reads from
  _Mix_Music* music_ = nullptr;
  int error_ = 0;
  int volume_ = 100;  // percent
  bool midi_ = false;
  std::chrono::milliseconds midi_length_{0};
  std::chrono::steady_clock::time_point started_;
  mutable bool playing_ = false;  // played and neither stopped nor past its end
};

}  // namespace tamrik::sdl
