/*
 * Builds a whole BMP file in memory as a byte vector and saves it in one write. Both public
 * writers convert the picture to 32-bit RGB, lay down the headers, then append the pixel rows from
 * the bottom up; the indexed writer puts its colour table between headers and pixels. RowBytes
 * feeds the headers as well as the row layout, so the sizes declared match the bytes that follow.
 * A bad palette or a failed write surfaces as std::runtime_error.
 */
#include "demo/gen/bmp_writer.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace demo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as BMP requires, whatever the host's byte order; the casts drop higher bits.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// File header and info header for a picture whose pixel rows take row_bytes each.
Bytes Headers(int w, int h, int bits, int colours, int row_bytes) {
  // Pixels start after the two headers and four bytes per table entry: 16 colours give 14 + 40 +
  // 64 = 118.
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(colours);
  const std::uint32_t image_size =
      static_cast<std::uint32_t>(row_bytes) * static_cast<std::uint32_t>(h);
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + image_size);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(w));
  // A positive height declares bottom-up rows, which is why both writers count y downwards.
  Put32(b, static_cast<std::uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bits));
  Put32(b, 0);  // BI_RGB
  Put32(b, image_size);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, static_cast<std::uint32_t>(colours));
  Put32(b, 0);
  return b;
}

void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

int RowBytes(int w, int bits) {
  // Rounds up to whole 32-bit units: 3 pixels at 24 bits make 72, (72 + 31) / 32 = 3, so 12 bytes.
  return ((w * bits + 31) / 32) * 4;
}

int Nearest(QRgb c, const QList<QRgb>& palette) {
  int best = 0;
  // Negative means no candidate yet. On a tie the lower index stays.
  long best_d = -1;
  for (int i = 0; i < palette.size(); ++i) {
    const long dr = qRed(c) - qRed(palette[i]);
    const long dg = qGreen(c) - qGreen(palette[i]);
    const long db = qBlue(c) - qBlue(palette[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best = i;
      best_d = d;
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

void WriteBmp24(const std::string& path, const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width();
  const int h = image.height();
  const int row_bytes = RowBytes(w, 24);
  Bytes b = Headers(w, h, 24, 0, row_bytes);
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      b.push_back(static_cast<std::uint8_t>(qBlue(line[x])));
      b.push_back(static_cast<std::uint8_t>(qGreen(line[x])));
      b.push_back(static_cast<std::uint8_t>(qRed(line[x])));
    }
    for (int pad = w * 3; pad < row_bytes; ++pad) b.push_back(0);
  }
  Save(path, b);
}

void WriteBmpIndexed(const std::string& path, const QImage& source, const QList<QRgb>& palette,
                     int bits) {
  if ((bits != 1 && bits != 4 && bits != 8) || palette.size() > (1 << bits)) {
    throw std::runtime_error("bad palette for " + path);
  }
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width();
  const int h = image.height();
  const int row_bytes = RowBytes(w, bits);
  Bytes b = Headers(w, h, bits, static_cast<int>(palette.size()), row_bytes);
  for (QRgb c : palette) Put32(b, c & 0xFFFFFF);  // blue, green, red, reserved
  // The index of the last colour looked up, since pictures come in long runs.
  QRgb last = 0;
  // Forces a lookup for the first pixel, whatever its colour.
  int last_index = -1;
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    Bytes row(static_cast<std::size_t>(row_bytes), 0);
    for (int x = 0; x < w; ++x) {
      if (last_index < 0 || line[x] != last) {
        last = line[x];
        last_index = Nearest(line[x], palette);
      }
      const int bit = x * bits;
      // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0,
      // both into byte 0; OR works because the row starts zeroed.
      row[static_cast<std::size_t>(bit / 8)] |=
          static_cast<std::uint8_t>(last_index << (8 - bits - bit % 8));
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  Save(path, b);
}

}  // namespace demo
