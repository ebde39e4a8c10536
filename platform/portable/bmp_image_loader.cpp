// Headers: the core header (12 bytes, 16-bit sizes, 3-byte palette entries), the info header
// (40) with its OS/2 twin (64), and the V4 (108) and V5 (124) headers. Pixels: 1, 4 and 8 bits
// with a palette, 16 bits (5-5-5 or bit fields), 24 bits, 32 bits (plain or bit fields),
// RLE8 and RLE4; rows bottom-up, or top-down when the height is negative.
//
// A channel of n < 8 bits is scaled to the full range (31 of 5 bits gives 255, 15 gives 123),
// a wider channel than 8 bits keeps its 8 high bits, and a bit-field mask whose bits are not
// one run is refused; a palette index past the palette is black. On odd and bad files:
// - top-down pictures are decoded;
// - a pixel offset that points into the palette cuts the palette short there and the pixels
//   start at the offset;
// - RLE: a pixel the stream skips (a delta, an early end of line or of the picture) is black,
//   a run or delta past the row or the picture draws nothing there and the stream goes on
//   after the run's bytes, and a stream that ends before the picture is finished is refused;
// - a 1-bit pixel whose index is past a one-colour palette is black, as in the other depths.
#include "platform/portable/bmp_image_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace tamrik::portable {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kOs2Header = 64;
constexpr std::uint32_t kV4Header = 108;
constexpr std::uint32_t kV5Header = 124;

constexpr std::uint32_t kPlain = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

// The largest file worth reading: the pixels of the largest picture allowed, 32 bits deep,
// with room for headers and a palette.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{kMaxBmpSide} * kMaxBmpSide * 4 + 4096;

std::uint32_t U16(const std::uint8_t* p) {
  return p[0] | p[1] << 8;
}
std::uint32_t U32(const std::uint8_t* p) {
  return U16(p) | U16(p + 2) << 16;
}

// One colour channel of a 16- or 32-bit pixel: its bits, widened or narrowed to 8.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  std::uint32_t Of(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask) >> shift;
    if (bits == 0) return 0;  // an empty mask: no such channel
    if (bits >= 8) return v >> (bits - 8);
    const std::uint32_t top = (1u << bits) - 1;
    return (v * 255 + top / 2) / top;  // rounded to the nearest of 0-255
  }
};

// A channel from its mask; none when the mask's bits are not one run.
std::optional<Channel> ChannelOf(std::uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  const std::uint32_t run = mask >> c.shift;
  if ((run & (run + 1)) != 0) return std::nullopt;
  c.bits = std::popcount(run);
  return c;
}

struct Layout {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = kPlain;
  std::array<Color, 256> palette;   // entries past the file's palette are black
  std::array<Channel, 3> channels;  // red, green, blue of 16- and 32-bit pixels
  std::size_t pixels_at = 0;        // where the pixel data start in the file
};

bool KnownHeader(std::uint32_t size) {
  return size == kCoreHeader || size == kInfoHeader || size == kOs2Header || size == kV4Header ||
         size == kV5Header;
}

bool CompressionFits(std::uint32_t compression, int bits) {
  return compression == kPlain || (compression == kRle8 && bits == 8) ||
         (compression == kRle4 && bits == 4) ||
         (compression == kBitFields && (bits == 16 || bits == 32));
}

std::optional<Layout> ReadLayout(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeaderBytes + 4 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const std::uint32_t offset = U32(&file[10]);
  const std::uint32_t header = U32(&file[14]);
  if (!KnownHeader(header) || file.size() < kFileHeaderBytes + header) return std::nullopt;
  const std::uint8_t* h = &file[kFileHeaderBytes];

  Layout layout;
  layout.palette.fill(kBlack);
  std::int64_t width, height;
  std::uint32_t planes, colours_used = 0;
  if (header == kCoreHeader) {  // unsigned 16-bit sizes, always bottom-up
    width = U16(h + 4);
    height = U16(h + 6);
    planes = U16(h + 8);
    layout.bits = static_cast<int>(U16(h + 10));
  } else {
    width = static_cast<std::int32_t>(U32(h + 4));
    height = static_cast<std::int32_t>(U32(h + 8));
    planes = U16(h + 12);
    layout.bits = static_cast<int>(U16(h + 14));
    layout.compression = U32(h + 16);
    colours_used = U32(h + 32);
  }
  const int bits = layout.bits;
  if (planes != 1) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return std::nullopt;
  }
  if (!CompressionFits(layout.compression, bits)) return std::nullopt;
  const std::int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || rows == 0 || width > kMaxBmpSide || rows > kMaxBmpSide) return std::nullopt;
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(rows);
  layout.top_down = height < 0;

  // Bit-field masks: inside a V4 or V5 header, else in three words after the header.
  std::size_t header_end = kFileHeaderBytes + header;
  std::array<std::uint32_t, 3> masks = {0xFF0000, 0xFF00, 0xFF};
  if (bits == 16) masks = {0x7C00, 0x3E0, 0x1F};
  if (layout.compression == kBitFields) {
    const std::uint8_t* at = h + 40;
    if (header < kV4Header) {
      if (file.size() < header_end + 12) return std::nullopt;
      at = &file[header_end];
      header_end += 12;
    }
    for (int i = 0; i < 3; ++i) masks[i] = U32(at + 4 * i);
  }
  for (int i = 0; i < 3; ++i) {
    const auto channel = ChannelOf(masks[i]);
    if (!channel) return std::nullopt;
    layout.channels[i] = *channel;
  }

  // The palette runs from the header's end to the pixels; its declared length is cut short by
  // a pixel offset inside it. An offset inside the headers is bogus: the pixels then follow
  // the declared palette.
  const std::size_t entry_bytes = header == kCoreHeader ? 3 : 4;
  std::size_t entries = 0;
  if (bits <= 8) {
    const std::uint64_t declared = colours_used != 0 ? colours_used : 1u << bits;
    if (declared > 256) return std::nullopt;
    entries = static_cast<std::size_t>(declared);
  }
  const std::size_t palette_end = header_end + entries * entry_bytes;
  if (offset >= header_end) {
    layout.pixels_at = offset;
    if (offset < palette_end) entries = (offset - header_end) / entry_bytes;
  } else {
    layout.pixels_at = palette_end;
  }
  if (layout.pixels_at > file.size()) return std::nullopt;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint8_t* e = &file[header_end + i * entry_bytes];
    layout.palette[i] = Rgb(e[2], e[1], e[0]);
  }
  return layout;
}

// Row r of the file (the first one written) in the picture.
std::uint32_t* PictureRow(const Layout& layout, std::uint32_t* pixels, int r) {
  const int y = layout.top_down ? r : layout.height - 1 - r;
  return pixels + static_cast<std::size_t>(y) * layout.width;
}

bool DecodePlain(std::span<const std::uint8_t> file, const Layout& layout, std::uint32_t* pixels) {
  const int w = layout.width;
  const std::size_t stride = (static_cast<std::size_t>(w) * layout.bits + 31) / 32 * 4;
  if (file.size() - layout.pixels_at < stride * static_cast<std::size_t>(layout.height)) {
    return false;  // pixels cut short
  }
  const auto& [red, green, blue] = layout.channels;
  for (int r = 0; r < layout.height; ++r) {
    const std::uint8_t* row = &file[layout.pixels_at + stride * r];
    std::uint32_t* out = PictureRow(layout, pixels, r);
    switch (layout.bits) {
      case 1:
        for (int x = 0; x < w; ++x) out[x] = layout.palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int x = 0; x < w; ++x) out[x] = layout.palette[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
        break;
      case 8:
        for (int x = 0; x < w; ++x) out[x] = layout.palette[row[x]];
        break;
      case 24:
        for (int x = 0; x < w; ++x) out[x] = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        break;
      default: {  // 16 and 32 bits through the channels
        const int bytes = layout.bits / 8;
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = row + bytes * x;
          const std::uint32_t v = bytes == 2 ? U16(p) : U32(p);
          out[x] = Rgb(static_cast<int>(red.Of(v)), static_cast<int>(green.Of(v)),
                       static_cast<int>(blue.Of(v)));
        }
      }
    }
  }
  return true;
}

// Unpacks RLE8 or RLE4 commands onto a black picture: pixel pairs (a count and the index, or
// for RLE4 two alternating indices), and escapes after a zero count: 0 end of line, 1 end of
// the picture, 2 a delta (right, then up in the file's row order), 3..255 an absolute run of
// that many indices padded to a 16-bit boundary. Pixels outside the picture are dropped.
bool DecodeRle(std::span<const std::uint8_t> file, const Layout& layout, std::uint32_t* pixels) {
  const bool rle4 = layout.compression == kRle4;
  const int w = layout.width, h = layout.height;
  std::size_t at = layout.pixels_at;
  const std::size_t end = file.size();
  int x = 0, y = 0;  // x stops at w: nothing more of that row is drawn
  std::uint32_t* row = PictureRow(layout, pixels, 0);
  const auto put = [&](int index) {
    if (x < w) row[x++] = layout.palette[index];
  };
  const auto next_row = [&](int rows) {
    y += rows;
    if (y < h) row = PictureRow(layout, pixels, y);
  };
  while (y < h) {
    if (end - at < 2) return false;  // the stream ends before the picture
    const int count = file[at], value = file[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count && x < w; ++i)
        put(rle4 ? (i & 1 ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      next_row(1);
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (end - at < 2) return false;
      const int right = file[at], up = file[at + 1];
      at += 2;
      x = std::min(x + right, w);
      if (up > 0) next_row(up);
    } else {
      const std::size_t bytes = rle4 ? (value + 1) / 2 : value;
      if (end - at < bytes) return false;
      for (int i = 0; i < value && x < w; ++i) {
        const std::uint8_t b = file[at + (rle4 ? i / 2 : i)];
        put(rle4 ? (i & 1 ? b & 15 : b >> 4) : b);
      }
      at += std::min(bytes + (bytes & 1), end - at);
    }
  }
  return true;
}

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> file, Surface& out) {
  const auto layout = ReadLayout(file);
  if (!layout) return false;
  const int w = layout->width, h = layout->height;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, kBlack);
  const bool rle = layout->compression == kRle8 || layout->compression == kRle4;
  if (!(rle ? DecodeRle(file, *layout, pixels.data())
            : DecodePlain(file, *layout, pixels.data()))) {
    return false;
  }
  if (out.Width() != w || out.Height() != h) out.Reset(w, h);
  std::memcpy(out.Data(), pixels.data(), pixels.size() * 4);
  return true;
}

namespace {

// The whole file, when it can be read and is not larger than any picture allowed.
std::optional<std::vector<std::uint8_t>> ReadBmpFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes) return std::nullopt;
  in.seekg(0);
  std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(file.data()), size)) return std::nullopt;
  return file;
}

// Size and pixels of from into to; to keeps its canvas state. A surface of the same size is
// overwritten in place.
void CopyPixels(const Surface& from, Surface& to) {
  if (to.Width() != from.Width() || to.Height() != from.Height()) {
    to.Reset(from.Width(), from.Height());
  }
  std::memcpy(to.Data(), from.Data(), static_cast<std::size_t>(from.Width()) * from.Height() * 4);
}

std::size_t Bytes(const Surface& s) {
  return static_cast<std::size_t>(s.Width()) * s.Height() * 4;
}

}  // namespace

bool BmpImageLoader::LoadBmp(const std::string& path, Surface& out) {
  std::error_code size_error, time_error;
  const std::uintmax_t size = std::filesystem::file_size(path, size_error);
  const auto modified = std::filesystem::last_write_time(path, time_error);
  const bool known = !size_error && !time_error;

  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->path != path) continue;
    if (known && it->size == size && it->modified == modified) {
      kept_.splice(kept_.begin(), kept_, it);
      CopyPixels(it->picture, out);
      return true;
    }
    kept_bytes_ -= Bytes(it->picture);
    kept_.erase(it);
    break;
  }

  const auto file = ReadBmpFile(path);
  Surface picture;
  if (!file || !DecodeBmp(*file, picture)) return false;
  CopyPixels(picture, out);
  if (known && Bytes(picture) <= kCacheBytes / 4) {
    kept_bytes_ += Bytes(picture);
    kept_.push_front(Kept{path, size, modified, std::move(picture)});
    while (kept_bytes_ > kCacheBytes) {
      kept_bytes_ -= Bytes(kept_.back().picture);
      kept_.pop_back();
    }
  }
  return true;
}

}  // namespace tamrik::portable
