#include "platform/sdl_mixer/sdl_media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/files.h"

namespace tamrik::sdl {

SdlMediaPlayer::SdlMediaPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  Mix_Init(MIX_INIT_MID);
  audio_ok_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
}

SdlMediaPlayer::~SdlMediaPlayer() {
  Close();
  if (audio_ok_) Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMediaPlayer::Close() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
}

bool SdlMediaPlayer::Open() {
  Close();
  if (!audio_ok_) {
    error_ = 1;
    return false;
  }
  music_ = Mix_LoadMUS(ResolvePath(file_name_).c_str());
  error_ = music_ ? 0 : 1;
  return music_ != nullptr;
}

void SdlMediaPlayer::Play() {
  if (!music_) {
    error_ = 1;
    return;
  }
  error_ = Mix_PlayMusic(music_, 0) == 0 ? 0 : 1;
}

void SdlMediaPlayer::Stop() {
  if (music_) Mix_HaltMusic();
}

bool SdlMediaPlayer::Stopped() const { return !audio_ok_ || Mix_PlayingMusic() == 0; }

}  // namespace tamrik::sdl
