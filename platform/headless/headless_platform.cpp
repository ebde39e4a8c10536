/*
 * Answers dialogs from the queue and reads music pieces through a cache that keeps kind and length
 * but drops the data.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "engine/platform/files.h"

namespace tamrik::headless {

DialogButton ScriptedDialogs::Show(DialogKind kind, std::string_view utf8_text,
                                   std::initializer_list<DialogButton> buttons) {
  DialogButton answer = buttons.size() ? *buttons.begin() : DialogButton::OK;
  if (!answers_.empty()) {
    // The queued answer is used up even when the box lacks that button: a queued Yes on a box with
    // only OK gives OK.
    const DialogButton wanted = answers_.front();
    answers_.pop_front();
    if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) answer = wanted;
  }
  Keep(kind, utf8_text, answer);
  return answer;
}

MusicPiece SilentMediaPlayer::Read(const std::string& path) {
  const std::string file = ResolvePath(path);
  std::error_code size_error, stamp_error;
  const std::uintmax_t size = std::filesystem::file_size(file, size_error);
  const auto stamp = std::filesystem::last_write_time(file, stamp_error);
  const bool known = !size_error && !stamp_error;
  if (known) {
    const auto it = known_.find(file);
    if (it != known_.end() && it->second.size == size && it->second.stamp == stamp) {
      return it->second.piece;
    }
  }
  MusicPiece piece = ReadMusicPiece(file);
  piece.data.clear();
  piece.data.shrink_to_fit();
  // An unreadable piece is not remembered, so the next call tries the file again.
  if (known && piece.error != MusicPieceError::Unreadable) {
    // Emptying the whole map at 256 files bounds its memory; the cost is only reading pieces
    // again.
    if (known_.size() >= 256) known_.clear();
    known_[file] = {size, stamp, piece};
  }
  return piece;
}

}  // namespace tamrik::headless
