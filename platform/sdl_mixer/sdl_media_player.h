// The media player over SDL2_mixer: WAVE and MIDI (through FluidSynth) with Mix_LoadMUS.
#pragma once

#include <string>

#include "engine/platform/platform.h"

struct _Mix_Music;

namespace tamrik::sdl {

class SdlMediaPlayer final : public MediaPlayer {
 public:
  SdlMediaPlayer();
  ~SdlMediaPlayer() override;

  const std::string& FileName() const override { return file_name_; }
  void SetFileName(const std::string& path) override { file_name_ = path; }
  bool Open() override;
  void Play() override;
  void Stop() override;
  bool Stopped() const override;
  int Error() const override { return error_; }

 private:
  void Close();

  bool audio_ok_ = false;
  std::string file_name_;
  _Mix_Music* music_ = nullptr;
  int error_ = 0;
};

}  // namespace tamrik::sdl
