/*
 * Keeps the open flag and error code in step with the hooks that derived players supply.
 */
#include "engine/music/piece_player.h"

#include <utility>

namespace tamrik {

void PiecePlayer::Close() {
  if (open_) ClosePiece();
  open_ = false;
}

bool PiecePlayer::Open() {
  Close();
  // Set beforehand so that either failure below leaves 1.
  error_ = 1;
  MusicPiece piece = Read(file_name_);
  if (!piece.ok() || !OpenPiece(std::move(piece))) return false;
  open_ = true;
  error_ = 0;
  return true;
}

void PiecePlayer::Play() {
  error_ = open_ && PlayPiece() ? 0 : 1;
}

}  // namespace tamrik
