// The media player of the browser build: WAVE and MIDI pieces sound through the page.
#pragma once

#include <cstdint>

#include "engine/music/piece_player.h"
#include "platform/web/music_output.h"

namespace tamrik::web {

// A piece counts as ended once its own length (from its headers and timing) has sounded on
// the audio clock, so that a repeat follows without a gap, as on the desktop; time that the
// piece waits to sound does not count.
class WebMediaPlayer final : public PiecePlayer {
 public:
  explicit WebMediaPlayer(MusicOutput& output) : output_(output) {}
  ~WebMediaPlayer() override;

  void SetVolume(int percent) override;
  void Stop() override;
  // Stops the output once the piece's length has sounded.
  bool Stopped() const override;

 private:
  // The page takes the file's bytes as they are; it refuses when it has no music.
  bool OpenPiece(MusicPiece piece) override;
  bool PlayPiece() override;
  void ClosePiece() override;

  MusicOutput& output_;
  std::int64_t length_ms_ = 0;
  mutable bool playing_ = false;  // played and neither stopped nor past its end
};

}  // namespace tamrik::web
