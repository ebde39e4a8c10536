#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "engine/music/media_length.h"
#include "engine/platform/files.h"

namespace tamrik::headless {

DialogButton ScriptedDialogs::Show(DialogKind kind, std::string_view utf8_text,
                                   std::initializer_list<DialogButton> buttons) {
  DialogButton answer = buttons.size() ? *buttons.begin() : DialogButton::OK;
  if (!answers_.empty()) {
    const DialogButton wanted = answers_.front();
    answers_.pop_front();
    if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) answer = wanted;
  }
  Keep(kind, utf8_text, answer);
  return answer;
}

std::int64_t SilentMediaPlayer::LengthMs(const std::string& path) {
  const std::string file = ResolvePath(path);
  std::error_code size_error, stamp_error;
  const std::uintmax_t size = std::filesystem::file_size(file, size_error);
  const auto stamp = std::filesystem::last_write_time(file, stamp_error);
  const bool known = !size_error && !stamp_error;
  if (known) {
    const auto it = lengths_.find(file);
    if (it != lengths_.end() && it->second.size == size && it->second.stamp == stamp) {
      return it->second.ms;
    }
  }
  const auto data = ReadWholeFile(file, 256u << 20);
  const std::int64_t ms = data ? MediaLengthMs(*data) : -1;
  if (known && data) {
    if (lengths_.size() >= 256) lengths_.clear();
    lengths_[file] = {size, stamp, ms};
  }
  return ms;
}

bool SilentMediaPlayer::Open() {
  open_file_.clear();
  remaining_ticks_ = 0;
  const std::int64_t ms = LengthMs(file_name_);
  if (ms < 0) {
    error_ = 1;
    return false;
  }
  error_ = 0;
  open_file_ = file_name_;
  length_ticks_ = TicksFor(ms);
  at_end_ = false;
  return true;
}

void SilentMediaPlayer::Play() {
  if (open_file_.empty()) {
    error_ = 1;
    return;
  }
  error_ = 0;
  remaining_ticks_ = std::max<std::int64_t>(1, length_ticks_);
}

void SilentMediaPlayer::Stop() { remaining_ticks_ = 0; }

}  // namespace tamrik::headless
