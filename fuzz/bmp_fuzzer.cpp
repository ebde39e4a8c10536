// The portable BMP decoder on arbitrary files. Besides crashes and sanitizer reports, a
// finding is a refused file that changed the surface, a picture outside the size limit, a
// pixel that is not opaque, or a second decoding of the same file that differs from the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#include "platform/portable/bmp_image_loader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SamePixels(const tamrik::Surface& a, const tamrik::Surface& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Data(), b.Data(), static_cast<std::size_t>(a.Width()) * a.Height() * 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const tamrik::Surface before(3, 2, tamrik::Rgb(1, 2, 3));
  tamrik::Surface out = before;
  if (!tamrik::portable::DecodeBmp(file, out)) {
    Check(SamePixels(out, before));
    return 0;
  }
  Check(out.Width() >= 1 && out.Width() <= tamrik::portable::kMaxBmpSide);
  Check(out.Height() >= 1 && out.Height() <= tamrik::portable::kMaxBmpSide);
  const std::uint32_t* pixels = std::as_const(out).Data();
  for (std::size_t i = 0; i < static_cast<std::size_t>(out.Width()) * out.Height(); ++i) {
    Check(pixels[i] >> 24 == 0xFF);
  }
  tamrik::Surface again = before;
  Check(tamrik::portable::DecodeBmp(file, again));
  Check(SamePixels(again, out));
  return 0;
}
