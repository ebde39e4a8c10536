// Windows BMP files decoded with the standard library alone, for the builds without Qt: the
// browser build reads the pictures from its virtual file system with it. A picture that the
// desktop's loader accepts gives the very same surface; the few bad files on which the two
// part ways are listed at the top of bmp_image_loader.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/platform/platform.h"

namespace tamrik::web {

// Pictures of this engine are at most a few screens; a larger declared side is a bad file.
inline constexpr int kMaxBmpSide = 8192;

// Decodes a whole BMP file held in memory into out (size and pixels, 32-bit RGB). On failure
// out is unchanged. Never reads outside file, whatever its sizes, offsets and indices say.
bool DecodeBmp(std::span<const std::uint8_t> file, Surface& out);

class BmpImageLoader final : public ImageLoader {
 public:
  bool LoadBmp(const std::string& path, Surface& out) override;
};

}  // namespace tamrik::web
