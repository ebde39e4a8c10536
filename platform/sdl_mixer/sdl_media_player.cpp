#include "platform/sdl_mixer/sdl_media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/music/media_length.h"
#include "engine/platform/files.h"
#include "platform/sdl_mixer/soundfont.h"

namespace tamrik::sdl {
namespace {

constexpr std::size_t kMaxFileBytes = 256u << 20;

}  // namespace

SdlMediaPlayer::SdlMediaPlayer() {
  // SDL would turn SIGINT and SIGTERM into quit events in a queue that nobody reads, and the
  // engine could then no longer be ended by a signal (a session's logout, `kill`).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  ChooseSoundFont();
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
  data_.clear();
  playing_ = false;
}

bool SdlMediaPlayer::Open() {
  Close();
  error_ = 1;
  if (!audio_ok_) return false;
  auto data = ReadWholeFile(file_name_, kMaxFileBytes);
  if (!data) return false;
  const std::int64_t length_ms = MediaLengthMs(*data);
  if (length_ms < 0) return false;
  data_ = std::move(*data);
  midi_ = data_.size() >= 4 && std::memcmp(data_.data(), "MThd", 4) == 0;
  midi_length_ = std::chrono::milliseconds(length_ms);
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music_) {
    data_.clear();
    return false;
  }
  error_ = 0;
  return true;
}

void SdlMediaPlayer::Play() {
  if (!music_) {
    error_ = 1;
    return;
  }
  // Playing again restarts the piece from its beginning.
  error_ = Mix_PlayMusic(music_, 0) == 0 ? 0 : 1;
  playing_ = error_ == 0;
  started_ = std::chrono::steady_clock::now();
}

void SdlMediaPlayer::Stop() {
  if (music_) Mix_HaltMusic();
  playing_ = false;
}

bool SdlMediaPlayer::Stopped() const {
  if (!audio_ok_ || !music_ || !playing_) return true;
  if (midi_ && std::chrono::steady_clock::now() - started_ >= midi_length_) {
    Mix_HaltMusic();
    playing_ = false;
    return true;
  }
  if (Mix_PlayingMusic() == 0) {
    playing_ = false;
    return true;
  }
  return false;
}

}  // namespace tamrik::sdl
