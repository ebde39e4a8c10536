// Windows BMP files through QImage, converted to 32-bit RGB surfaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>

#include "engine/platform/platform.h"

namespace tamrik::qt {

// The engine loads the same few pictures again and again (the mesh and the frame at every
// picture change, cursor sprites, pictures shown anew), so decoded pictures are kept, the
// most recently used first, up to kCacheBytes. A kept picture serves a load only while its
// file has the same size and modification time; a file that is gone fails as before.
class QtImageLoader final : public ImageLoader {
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

}  // namespace tamrik::qt
