// platform/portable: standard C++ parts that more than one platform uses: the BMP decoder
// and its cache of decoded pictures.
//
// Windows BMP files decoded with the standard library alone: the one picture decoder of every
// build (the desktop, the headless runs, the browser). What it accepts and how it treats the
// odd and the bad files is listed at the top of bmp_image_loader.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <span>
#include <string>

#include "engine/platform/platform.h"

namespace tamrik::portable {

// Pictures of this engine are at most a few screens; a larger declared side is a bad file.
inline constexpr int kMaxBmpSide = 8192;

// Decodes a whole BMP file held in memory into out (size and pixels, 32-bit RGB). On failure
// out is unchanged. Never reads outside file, whatever its sizes, offsets and indices say.
bool DecodeBmp(std::span<const std::uint8_t> file, Surface& out);

// The engine loads the same few pictures again and again (the mesh and the frame at every
// picture change, cursor sprites, pictures shown anew), so decoded pictures are kept, the
// most recently used first, up to kCacheBytes. A kept picture serves a load only while its
// file has the same size and modification time; a file that is gone fails as before.
class BmpImageLoader final : public ImageLoader {
 public:
  bool LoadBmp(const std::string& path, Surface& out) override;

  static constexpr std::size_t kCacheBytes = 16u << 20;

 private:
  struct Kept {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    Surface picture;
  };
  std::list<Kept> kept_;
  std::size_t kept_bytes_ = 0;
};

}  // namespace tamrik::portable
