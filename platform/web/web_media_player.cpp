#include "platform/web/web_media_player.h"

#include <algorithm>
#include <cstring>

#include "engine/music/media_length.h"
#include "engine/platform/files.h"

namespace tamrik::web {
namespace {

constexpr std::size_t kMaxFileBytes = 256u << 20;

}  // namespace

WebMediaPlayer::~WebMediaPlayer() { Close(); }

void WebMediaPlayer::Close() {
  if (open_) output_.Close();
  open_ = false;
  playing_ = false;
}

bool WebMediaPlayer::Open() {
  Close();
  error_ = 1;
  bool too_long = false;
  const auto data = ReadWholeFile(file_name_, kMaxFileBytes, &too_long);
  if (!data) return false;
  const std::int64_t length_ms = MediaLengthMs(*data);
  if (length_ms < 0) return false;
  const bool midi = data->size() >= 4 && std::memcmp(data->data(), "MThd", 4) == 0;
  if (!output_.Open(midi, *data)) return false;
  open_ = true;
  length_ms_ = length_ms;
  error_ = 0;
  return true;
}

void WebMediaPlayer::Play() {
  if (!open_) {
    error_ = 1;
    return;
  }
  // Playing again restarts the piece from its beginning.
  output_.Play();
  playing_ = true;
  error_ = 0;
}

void WebMediaPlayer::Stop() {
  if (open_) output_.Stop();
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
