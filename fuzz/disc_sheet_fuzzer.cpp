// The installer's disc image sheets on arbitrary bytes: a cue sheet, a CCD file, an MDS
// descriptor, the first sectors of a file named without its sheet, and the recognition of
// formats that are not read. Besides crashes and sanitizer reports, a finding is a track
// whose sectors cannot hold their 2048 bytes of user data, a layout no sheet names, or a
// refusal without a message.
//
// Input: one byte choosing the reader, then its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "setup/disc_image_formats.h"

namespace {

using tamrik::setup::DataTrack;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckTrack(const std::optional<DataTrack>& track, const std::string& error) {
  if (!track) {
    Check(!error.empty());
    return;
  }
  const std::uint32_t size = track->sector_size;
  Check(size == 2048 || size == 2336 || size == 2352 || size == 2448);
  Check(track->user_offset + tamrik::setup::kUserDataBytes <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t which = data[0] % 5;
  ++data, --size;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  switch (which) {
    case 0:
      CheckTrack(tamrik::setup::ParseCueSheet(text, &error), error);
      break;
    case 1:
      CheckTrack(tamrik::setup::ParseCcdSheet(text, &error), error);
      break;
    case 2:
      CheckTrack(tamrik::setup::ParseMdsSheet(data, size, &error), error);
      break;
    case 3:
      CheckTrack(tamrik::setup::DetectTrack(data, size, &error), error);
      break;
    default: {
      // The extension is the input's first bytes up to a zero byte.
      const std::size_t end = text.find('\0');
      const std::string_view extension = text.substr(0, end);
      const std::size_t rest = end == std::string_view::npos ? size : end + 1;
      const auto format =
          tamrik::setup::UnreadFormat(extension, data + rest, size - rest, data, size);
      Check(!format || !format->empty());
    }
  }
  return 0;
}
