// Windows BMP files through QImage, converted to 32-bit RGB surfaces.
#pragma once

#include "engine/platform/platform.h"

namespace tamrik::qt {

class QtImageLoader final : public ImageLoader {
 public:
  bool LoadBmp(const std::string& path, Surface& out) override;
};

}  // namespace tamrik::qt
