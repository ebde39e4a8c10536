// The part that every media player shares: the file name, the result of the last command,
// and opening a piece read whole (ReadMusicPiece) before it goes to the sound output.
#pragma once

#include <string>

#include "engine/music/music_piece.h"
#include "engine/platform/platform.h"

namespace tamrik {

// Opens only files that read as a WAVE or MIDI piece; a file that cannot be read, is too
// large or is no such piece is refused (Open false, Error 1) and nothing of it is played.
// Playing again restarts the piece from its beginning.
class PiecePlayer : public MediaPlayer {
 public:
  PiecePlayer() = default;
  PiecePlayer(const PiecePlayer&) = delete;  // a player owns its sound output's piece
  PiecePlayer& operator=(const PiecePlayer&) = delete;

  const std::string& FileName() const final { return file_name_; }
  void SetFileName(const std::string& path) final { file_name_ = path; }
  bool Open() final;
  void Play() final;
  int Error() const final { return error_; }

 protected:
  // Whether a piece is open.
  bool open() const { return open_; }
  // Closes the piece open (a no-op when none is).
  void Close();

 private:
  // The piece of a file; players that need no more than its length may keep what they read.
  virtual MusicPiece Read(const std::string& path) { return ReadMusicPiece(path); }
  // Hands the piece to the sound output; false when the output cannot play it.
  virtual bool OpenPiece(MusicPiece piece) = 0;
  virtual void ClosePiece() = 0;
  // Starts the open piece from its beginning; false when the output fails.
  virtual bool PlayPiece() = 0;

  std::string file_name_;
  bool open_ = false;
  int error_ = 0;
};

}  // namespace tamrik
