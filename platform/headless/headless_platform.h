// Platform services for runs without a window or a sound card: the headless runner and
// the tests. Dialogs are answered from a queue and recorded; the media player is silent
// but takes as long to play a piece as the real one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/music/piece_player.h"
#include "engine/platform/platform.h"
#include "engine/shell/front_end.h"
#include "platform/record/records.h"

namespace tamrik::headless {

// Answers each box from a queue and keeps a record of it.
class ScriptedDialogs final : public Dialogs, public record::DialogRecord {
 public:
  DialogButton Show(DialogKind kind, std::string_view utf8_text,
                    std::initializer_list<DialogButton> buttons) override;
  // The next box shown is answered with this button (if it has it; else its first button).
  void QueueAnswer(DialogButton answer) { answers_.push_back(answer); }

 private:
  std::deque<DialogButton> answers_;
};

// A media player that opens a file only if it exists and decodes as WAVE or MIDI, and
// reports it playing for its real length, counted in ticks of 20 ms.
class SilentMediaPlayer final : public PiecePlayer {
 public:
  void Stop() override { remaining_ticks_ = 0; }
  bool Stopped() const override { return remaining_ticks_ <= 0; }
  void AdvanceTick() override {
    if (remaining_ticks_ > 0) --remaining_ticks_;
  }
  void SetVolume(int percent) override { volume_ = percent; }
  int Volume() const { return volume_; }

  // Ticks a piece of this many milliseconds plays.
  static std::int64_t TicksFor(std::int64_t milliseconds) { return (milliseconds + 19) / 20; }

 private:
  // The piece's kind and length without its data, from what was read before while the file
  // is unchanged, so that a scenario switching between pieces does not read them whole again
  // every time.
  MusicPiece Read(const std::string& path) override;
  bool OpenPiece(MusicPiece piece) override {
    length_ticks_ = TicksFor(piece.length_ms);
    return true;
  }
  void ClosePiece() override { remaining_ticks_ = 0; }
  bool PlayPiece() override {
    remaining_ticks_ = std::max<std::int64_t>(1, length_ticks_);
    return true;
  }

  // What was read of each file, with the size and time stamp it was read at.
  struct KnownPiece {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type stamp;
    MusicPiece piece;  // without its data
  };
  std::unordered_map<std::string, KnownPiece> known_;

  std::int64_t length_ticks_ = 0;
  std::int64_t remaining_ticks_ = 0;
  int volume_ = 100;
};

class ScriptedCursor final : public SystemCursor {
 public:
  int ShowCursor(bool show) override { return count_.Change(show); }
  Point Position() const override { return position; }
  bool Visible() const { return count_.Visible(); }

  Point position;

 private:
  CursorShowCount count_;
};

// The time of day of the run itself, so runs repeat exactly.
class TickClock final : public Clock {
 public:
  std::uint32_t MillisecondsOfDay() const override {
    return tick ? RunClockMilliseconds(*tick) : 0u;
  }
  const std::uint32_t* tick = nullptr;
};

}  // namespace tamrik::headless
