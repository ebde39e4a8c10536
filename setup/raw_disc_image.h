// A disc image's ISO 9660 data read in place as one stream of 2048-byte blocks: a plain ISO,
// a file of raw 2352-byte sectors (2448 with subchannel) named without its sheet, or the
// first data track that a cue sheet (BIN/CUE), a CCD file (CCD/IMG) or an MDS file (MDF/MDS)
// describes. Of each raw sector only its user data is read; nothing is written anywhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup/disc_image_formats.h"

namespace tamrik::setup {

class UserDataStream {
 public:
  // The image at path: a sheet (.cue, .ccd, .mds) or a data file (a .bin, .img or .mdf with
  // its sheet beside it is read through the sheet). Nullptr when it is not an image read
  // here; error then holds a Japanese sentence that names the format when it is known.
  static std::unique_ptr<UserDataStream> Open(const std::string& path, std::string* error);
  ~UserDataStream();
  UserDataStream(const UserDataStream&) = delete;
  UserDataStream& operator=(const UserDataStream&) = delete;

  // Bytes of the stream: the track's user data, after the blocks below its disc address when
  // its file system counts addresses from the disc's start.
  std::uint64_t size() const { return (shift_ + sectors_) * kUserDataBytes; }
  // Copies up to n bytes of user data from pos into out: the count copied, 0 at the end,
  // -1 when the file cannot be read.
  std::int64_t Read(std::uint64_t pos, std::uint8_t* out, std::size_t n) const;
  // The volume's length in blocks as its ISO 9660 primary volume descriptor records it;
  // nullopt when the descriptor cannot be read.
  std::optional<std::uint64_t> RecordedBlocks() const;

 private:
  UserDataStream(std::FILE* file, const DataTrack& track, std::uint64_t sectors);
  // The track's own user data from pos, without the shift.
  std::int64_t ReadTrack(std::uint64_t pos, std::uint8_t* out, std::size_t n) const;
  // Whether the block at track sector holds a directory whose "." entry names address.
  bool DirectoryAt(std::uint64_t sector, std::uint64_t address) const;
  // Shifts the stream when the file system counts addresses from the disc's start.
  void PlaceAtDiscAddress();

  std::FILE* file_;
  DataTrack track_;
  std::uint64_t sectors_;
  // With addresses from the disc's start: the track's disc address, and the blocks from 16 on
  // that hold the volume descriptors, which stay where libarchive looks for them.
  std::uint64_t shift_ = 0;
  std::uint64_t descriptors_end_ = 0;
  mutable std::vector<std::uint8_t> raw_;  // whole raw sectors read at once
};

}  // namespace tamrik::setup
