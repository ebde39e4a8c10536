// Disc images (ISO 9660, with Joliet or Rock Ridge names) read in place with libarchive:
// no mounting, no root. The image is a plain ISO or raw sectors (BIN/CUE, CCD/IMG, MDF/MDS),
// whose user data raw_disc_image.h hands over. Only plain files and folders are taken; an
// entry whose name climbs out of its folder, names an absolute path or is a symbolic link or
// device is passed over. A second name of a file (a hard link, or files sharing their data)
// is a file whose data is that of the entry it names. Names lose a version suffix (";1") and a trailing dot in every component.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamrik::setup {

struct ImageEntry {
  std::string path;  // relative, '/'-separated, without "./" or a trailing '/'
  std::uint64_t size = 0;
  bool directory = false;
  // A second name of a file: the path of the earlier entry whose data it has (the image
  // gives its data once, with that entry). Empty for any other entry.
  std::string same_as;
};

// Whether a name from an image is a safe relative path: not empty, not absolute, and with
// no "." or ".." component. Relative paths made from it stay inside their folder.
bool IsSafeRelativePath(const std::string& path);

class DiscImage {
 public:
  explicit DiscImage(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  // Every plain file and folder of the image, in the image's order; nullopt when the file
  // is not a readable disc image (error then holds the reason in Japanese, with libarchive's
  // on a second line for a read error).
  std::optional<std::vector<ImageEntry>> List(std::string* error = nullptr) const;

  // The first max_bytes bytes of the file at path (nullopt when there is no such file).
  std::optional<std::vector<std::uint8_t>> ReadHead(const std::string& path,
                                                    std::size_t max_bytes) const;

  // Called for each piece of file data read: the entry's path and the piece. Returning false
  // stops the reading (Extract then reports false with error "cancelled").
  using Sink =
      std::function<bool(const ImageEntry& entry, const std::uint8_t* data, std::size_t size)>;
  // Reads each plain file or folder that wanted() accepts, in image order: begin(entry) is
  // called once per accepted entry (false stops), then sink for its data (files with no
  // same_as only; without a sink the data is skipped).
  // False on a read error or when stopped; error holds the reason.
  bool Read(const std::function<bool(const ImageEntry&)>& wanted,
            const std::function<bool(const ImageEntry&)>& begin, const Sink& sink,
            std::string* error) const;

 private:
  std::string file_;
};

}  // namespace tamrik::setup
