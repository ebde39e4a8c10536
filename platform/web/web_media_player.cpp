#include "platform/web/web_media_player.h"

#include <algorithm>

namespace tamrik::web {

WebMediaPlayer::~WebMediaPlayer() { Close(); }

void WebMediaPlayer::ClosePiece() {
  output_.Close();
  playing_ = false;
}

bool WebMediaPlayer::OpenPiece(MusicPiece piece) {
  if (!output_.Open(piece.midi, piece.data)) return false;
  length_ms_ = piece.length_ms;
  return true;
}

bool WebMediaPlayer::PlayPiece() {
  output_.Play();
  playing_ = true;
  return true;
}

void WebMediaPlayer::Stop() {
  if (open()) output_.Stop();
  playing_ = false;
}

void WebMediaPlayer::SetVolume(int percent) { output_.SetVolume(std::clamp(percent, 0, 100)); }

bool WebMediaPlayer::Stopped() const {
  if (!playing_) return true;
  if (output_.ElapsedMs() >= static_cast<double>(length_ms_)) {
    // Its own timing says the piece has ended: a MIDI synthesiser may still be sounding.
    output_.Stop();
    playing_ = false;
  }
  return !playing_;
}

}  // namespace tamrik::web
