// The media player of the browser build: WAVE and MIDI pieces sound through the page.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/platform.h"
#include "platform/web/music_output.h"

namespace tamrik::web {

// Opens only files that decode as WAVE or MIDI. A piece counts as ended once its own length
// (from its headers and timing) has sounded on the audio clock, so that a repeat follows
// without a gap, as on the desktop; time that the piece waits to sound does not count.
class WebMediaPlayer final : public MediaPlayer {
 public:
  explicit WebMediaPlayer(MusicOutput& output) : output_(output) {}
  ~WebMediaPlayer() override;
  WebMediaPlayer(const WebMediaPlayer&) = delete;
  WebMediaPlayer& operator=(const WebMediaPlayer&) = delete;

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

  MusicOutput& output_;
  std::string file_name_;
  bool open_ = false;
  std::int64_t length_ms_ = 0;
  int error_ = 0;
  mutable bool playing_ = false;  // played and neither stopped nor past its end
};

}  // namespace tamrik::web
