/*
 * Plays one piece at a time through SDL_mixer from a file image kept in memory. The constructor
 * opens the audio device once, OpenPiece loads a piece, PlayPiece starts its sound and its clock,
 * and Stopped is asked for the end. When the device could not be opened, audio_ok_ stays false and
 * no piece loads.
 */
#include "platform/sdl_mixer/sdl_media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

#include "platform/sdl_common/sdl_subsystem.h"
#include "platform/sdl_mixer/soundfont.h"

namespace tamrik::sdl {

SdlMediaPlayer::SdlMediaPlayer() {
  if (!StartSubsystem(SDL_INIT_AUDIO)) return;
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

void SdlMediaPlayer::ClosePiece() {
  if (music_) {
    Mix_HaltMusic();
    // The music goes before data_ is cleared, since the decoder reads from those bytes until it is
    // freed.
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  data_.clear();
  playing_ = false;
}

bool SdlMediaPlayer::OpenPiece(MusicPiece piece) {
  if (!audio_ok_) return false;
  data_ = std::move(piece.data);
  midi_ = piece.midi;
  midi_length_ = std::chrono::milliseconds(piece.length_ms);
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  // The 1 hands rw to SDL_mixer, which closes it even when loading fails.
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music_) {
    data_.clear();
    return false;
  }
  return true;
}

bool SdlMediaPlayer::PlayPiece() {
  const bool played = Mix_PlayMusic(music_, 0) == 0;
  // Multiplying first keeps the integer division from giving 0: with MIX_MAX_VOLUME at 128, 50
  // percent gives 6400 / 100 = 64.
  Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
  playing_ = played;
  started_ = std::chrono::steady_clock::now();
  return played;
}

void SdlMediaPlayer::Stop() {
  if (music_) Mix_HaltMusic();
  playing_ = false;
}

void SdlMediaPlayer::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
  // SDL_mixer's music volume holds for the piece playing and every later one, WAVE and MIDI.
  if (audio_ok_) Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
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
