// The BMP decoder of every build, against Qt's decoder as an outside reference: every picture
// that Qt decodes right, in every format and header, gives the very same surface (the demo
// title's pictures too), channels narrower than 8 bits are scaled to the full range where Qt
// shifts them, bad files are refused by both, and on the bad files where Qt's decoder goes
// wrong this one does the sound thing.
#include "platform/portable/bmp_image_loader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fixtures.h"

namespace tamrik::test {
namespace {

namespace fs = std::filesystem;

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

Bytes Le32s(std::initializer_list<std::uint32_t> words) {
  Bytes b;
  for (std::uint32_t w : words) Put32(b, w);
  return b;
}

// A BMP file: the file header, a header of `header` bytes from the fields, `extra` (bit-field
// masks, palette), then the pixel bytes, which the file header places at `offset` (right
// after extra unless given).
struct BmpFile {
  std::uint32_t header = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  int bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  std::uint16_t planes = 1;
  std::vector<std::uint32_t> header_masks;  // red, green, blue, alpha inside a V4/V5 header
  Bytes extra;
  Bytes pixels;
  std::optional<std::uint32_t> offset;

  Bytes Build() const {
    Bytes info;
    Put32(info, header);
    if (header == 12) {
      Put16(info, static_cast<std::uint32_t>(width));
      Put16(info, static_cast<std::uint32_t>(height));
      Put16(info, planes);
      Put16(info, static_cast<std::uint32_t>(bits));
    } else {
      Put32(info, static_cast<std::uint32_t>(width));
      Put32(info, static_cast<std::uint32_t>(height));
      Put16(info, planes);
      Put16(info, static_cast<std::uint32_t>(bits));
      Put32(info, compression);
      Put32(info, static_cast<std::uint32_t>(pixels.size()));
      Put32(info, 2835);
      Put32(info, 2835);
      Put32(info, colours_used);
      Put32(info, 0);
      info.resize(header, 0);
      for (std::size_t i = 0; i < header_masks.size(); ++i) {
        for (int k = 0; k < 4; ++k)
          info[40 + 4 * i + k] = static_cast<std::uint8_t>(header_masks[i] >> (8 * k));
      }
    }
    const auto pixels_at = static_cast<std::uint32_t>(14 + info.size() + extra.size());
    Bytes b{'B', 'M'};
    Put32(b, pixels_at + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset.value_or(pixels_at));
    return Cat({b, info, extra, pixels});
  }
};

// Distinct palette colours.
Color PaletteColour(int i) {
  return Rgb(i * 37 + 11, i * 91 + 7, 255 - i * 13);
}

// n palette entries: blue, green, red and (4-byte entries) a reserved byte that no decoder
// may take for a colour.
Bytes Palette(int n, int entry_bytes = 4) {
  Bytes b;
  for (int i = 0; i < n; ++i) {
    const Color c = PaletteColour(i);
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
    b.push_back(static_cast<std::uint8_t>(c >> 16));
    if (entry_bytes == 4) b.push_back(0x5A);
  }
  return b;
}

using PixelValue = std::function<std::uint32_t(int x, int row)>;

// Pixel rows in file order, each padded to 4 bytes: indices packed from the high bits, 16 and
// 32-bit words, or 24-bit blue-green-red from 0xRRGGBB.
Bytes Rows(int w, int h, int bits, const PixelValue& value) {
  Bytes b;
  for (int r = 0; r < h; ++r) {
    Bytes row((static_cast<std::size_t>(w) * bits + 31) / 32 * 4, 0);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = value(x, r);
      if (bits < 8) {
        const int bit = x * bits;
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bit % 8));
      } else {
        for (int k = 0; k < bits / 8; ++k)
          row[x * bits / 8 + k] = static_cast<std::uint8_t>(v >> (8 * k));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// A varied pattern: indices below n, or values with every bit of a word in play.
PixelValue Indices(int n) {
  return [n](int x, int r) { return static_cast<std::uint32_t>((x * 7 + r * 13 + x * r) % n); };
}
PixelValue Words() {
  return [](int x, int r) {
    return static_cast<std::uint32_t>((x + 1) * 2654435761u ^ (r + 3) * 40503u * 65599u);
  };
}

BmpFile Indexed(int w, int h, int bits, int colours, int pattern_colours) {
  BmpFile f;
  f.width = w;
  f.height = h;
  f.bits = bits;
  f.colours_used = colours == (1 << bits) ? 0 : static_cast<std::uint32_t>(colours);
  f.extra = Palette(colours);
  f.pixels = Rows(w, h, bits, Indices(pattern_colours));
  return f;
}

BmpFile TrueColour(int w, int h, int bits, std::uint32_t compression = 0, Bytes masks = {}) {
  BmpFile f;
  f.width = w;
  f.height = h;
  f.bits = bits;
  f.compression = compression;
  f.extra = masks;
  f.pixels = Rows(w, h, bits, Words());
  return f;
}

// The same picture with its rows stored top-down.
BmpFile TopDown(BmpFile f, const PixelValue& value) {
  const int h = f.height;
  f.height = -h;
  f.pixels = Rows(f.width, h, f.bits, [&](int x, int r) { return value(x, h - 1 - r); });
  return f;
}

// An uncompressed BMP whose file ends before its last pixel row: Qt would return the picture
// with the missing rows undefined, so the reference counts such a file as bad.
bool PixelsCutShort(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray h = file.read(34);
  if (h.size() < 26 || h[0] != 'B' || h[1] != 'M') return false;
  const auto at = [&h](int i) -> qint64 { return i < h.size() ? static_cast<uchar>(h[i]) : 0; };
  const auto u16 = [&](int i) { return at(i) | at(i + 1) << 8; };
  const auto u32 = [&](int i) { return u16(i) | u16(i + 2) << 16; };
  const bool core = u32(14) == 12;  // the old core header: 16-bit sizes
  const qint64 width = core ? u16(18) : static_cast<qint32>(u32(18));
  const qint64 height = core ? u16(20) : static_cast<qint32>(u32(22));
  const qint64 bits = core ? u16(24) : u16(28);
  const qint64 compression = core ? 0 : u32(30);
  if (compression != 0 && compression != 3) return false;
  const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
  return u32(10) + stride * std::abs(height) > file.size();
}

// Qt's decoder, the outside reference: the picture as 32-bit RGB, or nullopt.
std::optional<Surface> QtDecode(const std::string& path) {
  const QString file = QString::fromStdString(path);
  QImageReader reader(file, "BMP");
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > 8192 || size.height() > 8192) return std::nullopt;
  if (PixelsCutShort(file)) return std::nullopt;
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  image = image.convertToFormat(QImage::Format_RGB32);
  Surface out(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(out.Row(y), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
  }
  return out;
}

// Qt widens a channel of n < 8 bits by shifting it up (31 of 5 bits gives 248); the decoder
// scales it to the full range. The reference surface with its red, green and blue channels of
// the given widths scaled as the decoder does.
Surface Scaled(Surface s, std::array<int, 3> bits) {
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      std::uint32_t& p = s.Row(y)[x];
      std::uint32_t out = p & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        std::uint32_t v = (p >> shift) & 0xFF;
        if (bits[c] < 8) {
          const std::uint32_t top = (1u << bits[c]) - 1;
          v = ((v >> (8 - bits[c])) * 255 + top / 2) / top;
        }
        out |= v << shift;
      }
      p = out;
    }
  }
  return s;
}

class BmpDecoding : public ::testing::Test {
 protected:
  std::string Write(const Bytes& bytes) {
    const fs::path file = dir_.path() / ("P" + std::to_string(files_++) + ".BMP");
    WriteFile(file, bytes);
    return file.string();
  }

  // A fresh loader each time: a loader keeps what it decoded.
  std::optional<Surface> Web(const Bytes& bytes) {
    Surface s;
    portable::BmpImageLoader loader;
    if (!loader.LoadBmp(Write(bytes), s)) return std::nullopt;
    return s;
  }

  std::optional<Surface> Desktop(const Bytes& bytes) { return QtDecode(Write(bytes)); }

 private:
  TempDir dir_;
  int files_ = 0;
};

::testing::AssertionResult SameSurface(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    return ::testing::AssertionFailure()
           << "size " << a.Width() << "x" << a.Height() << " vs " << b.Width() << "x" << b.Height();
  }
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Row(y)[x] != b.Row(y)[x]) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") " << std::hex
                                             << a.Row(y)[x] << " vs " << b.Row(y)[x];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(BmpDecoding, EveryFormatGivesTheDesktopsSurface) {
  BmpFile v4_rgb = TrueColour(6, 3, 24);
  v4_rgb.header = 108;
  BmpFile v4_fields = TrueColour(5, 3, 32, 3);
  v4_fields.header = 108;
  v4_fields.header_masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  BmpFile v5_fields = TrueColour(5, 2, 16, 3);
  v5_fields.header = 124;
  v5_fields.header_masks = {0xF800, 0x7E0, 0x1F, 0};
  BmpFile v4_16_plain = TrueColour(3, 2, 16);  // masks in the header that plain pixels ignore
  v4_16_plain.header = 108;
  v4_16_plain.header_masks = {0xF800, 0x7E0, 0x1F, 0};
  BmpFile v5_indexed = Indexed(9, 4, 8, 200, 200);
  v5_indexed.header = 124;
  BmpFile os2 = Indexed(7, 3, 4, 16, 16);
  os2.header = 64;

  BmpFile core8 = Indexed(5, 3, 8, 256, 256);
  core8.header = 12;
  core8.extra = Palette(256, 3);
  BmpFile core1 = Indexed(19, 2, 1, 2, 2);
  core1.header = 12;
  core1.extra = Palette(2, 3);
  BmpFile core24 = TrueColour(5, 4, 24);
  core24.header = 12;

  BmpFile white_first = Indexed(11, 2, 1, 2, 2);  // a light colour 0
  white_first.extra = Cat({{255, 255, 255, 0}, {0, 0, 0, 0}});
  BmpFile long_palette = Indexed(5, 2, 4, 40, 16);  // more entries than 4 bits reach
  BmpFile zero_offset = TrueColour(4, 2, 24);       // a bogus offset: pixels follow the headers
  zero_offset.offset = 0;
  BmpFile gap = Indexed(6, 2, 8, 8, 8);  // unused bytes between palette and pixels
  gap.extra = Cat({Palette(8), Bytes(20, 0xEE)});

  // RLE8: runs, an absolute run of odd length with its padding byte, ends of line, the end.
  BmpFile rle8 = Indexed(6, 3, 8, 10, 10);
  rle8.compression = 1;
  rle8.pixels = {3, 1, 3, 2, 0, 0,                    //
                 0, 5, 4, 5, 6, 7, 8, 0, 1, 9, 0, 0,  //
                 6, 3, 0, 1};
  // RLE4: runs of two alternating indices (odd counts too), absolute runs padded to words.
  BmpFile rle4 = Indexed(7, 3, 4, 16, 16);
  rle4.compression = 2;
  rle4.pixels = {5, 0x12, 2,    0x34, 0,    0,           //
                 0, 3,    0x56, 0x70, 4,    0x89, 0, 0,  //
                 0, 7,    0xAB, 0xCD, 0xEF, 0x10, 0, 0,  //
                 0, 1};

  constexpr std::array<int, 3> k555 = {5, 5, 5}, k565 = {5, 6, 5};
  const struct {
    const char* what;
    BmpFile file;
    std::array<int, 3> channel_bits = {8, 8, 8};
  } cases[] = {
      {"1 bit", Indexed(13, 5, 1, 2, 2)},
      {"1 bit, colour 0 white", white_first},
      {"4 bits", Indexed(7, 4, 4, 16, 16)},
      {"4 bits, a short palette", Indexed(9, 3, 4, 5, 5)},
      {"4 bits, indices past a short palette", Indexed(9, 3, 4, 5, 16)},
      {"4 bits, a palette longer than the indices reach", long_palette},
      {"8 bits", Indexed(5, 4, 8, 256, 256)},
      {"8 bits, indices past a short palette", Indexed(10, 6, 8, 20, 256)},
      {"16 bits 5-5-5", TrueColour(3, 4, 16), k555},
      {"16 bits 5-6-5 fields", TrueColour(5, 3, 16, 3, Le32s({0xF800, 0x7E0, 0x1F})), k565},
      {"16 bits 4-4-4 fields", TrueColour(4, 3, 16, 3, Le32s({0xF00, 0xF0, 0xF})), {4, 4, 4}},
      {"16 bits 1-bit fields", TrueColour(4, 3, 16, 3, Le32s({0x4, 0x2, 0x1})), {1, 1, 1}},
      {"24 bits", TrueColour(7, 4, 24)},
      {"32 bits, the fourth byte ignored", TrueColour(5, 3, 32)},
      {"32 bits, fields blue-green-red", TrueColour(5, 3, 32, 3, Le32s({0xFF, 0xFF00, 0xFF0000}))},
      {"32 bits, fields with an empty channel",
       TrueColour(3, 2, 32, 3, Le32s({0xFF0000, 0, 0xFF}))},
      {"V4 header", v4_rgb},
      {"V4 header with fields and an alpha mask", v4_fields},
      {"V4 header, plain 16 bits", v4_16_plain, k555},
      {"V5 header with fields", v5_fields, k565},
      {"V5 header with a palette", v5_indexed},
      {"the 64-byte header", os2},
      {"core header 1 bit", core1},
      {"core header 8 bits", core8},
      {"core header 24 bits", core24},
      {"an offset of zero", zero_offset},
      {"bytes between palette and pixels", gap},
      {"RLE8", rle8},
      {"RLE4", rle4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = c.file.Build();
    const auto desktop = Desktop(bytes);
    const auto web = Web(bytes);
    ASSERT_TRUE(desktop.has_value());
    ASSERT_TRUE(web.has_value());
    EXPECT_TRUE(SameSurface(*web, Scaled(*desktop, c.channel_bits)));
  }
}

// The ends of a narrow channel are the ends of the full range: 16-bit white is white.
TEST_F(BmpDecoding, NarrowChannelsSpanTheFullRange) {
  BmpFile white = TrueColour(2, 1, 16);
  white.pixels = {0xFF, 0x7F, 0x00, 0x00, 0, 0, 0, 0};  // 5-5-5 white, then black, padded
  const auto web = Web(white.Build());
  ASSERT_TRUE(web.has_value());
  EXPECT_EQ(web->Row(0)[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(web->Row(0)[1] & 0xFFFFFF, 0u);
  BmpFile mid = TrueColour(1, 1, 16, 3, Le32s({0xF800, 0x7E0, 0x1F}));
  mid.pixels = {0xEF, 0x7B, 0, 0};  // 5-6-5: 15, 31, 15
  const auto half = Web(mid.Build());
  ASSERT_TRUE(half.has_value());
  EXPECT_EQ(half->Row(0)[0] & 0xFFFFFF, (123u << 16) | (125u << 8) | 123u);
}

TEST_F(BmpDecoding, TheDemoTitlesPicturesGiveTheDesktopsSurfaces) {
  int pictures = 0;
  for (const char* folder : {"CG", "CURSOR"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(TAMRIK_DEMO_DIR) / "data" / folder)) {
      SCOPED_TRACE(entry.path().string());
      Surface web;
      portable::BmpImageLoader web_loader;
      const auto desktop = QtDecode(entry.path().string());
      ASSERT_TRUE(desktop.has_value());
      ASSERT_TRUE(web_loader.LoadBmp(entry.path().string(), web));
      EXPECT_TRUE(SameSurface(web, *desktop));
      ++pictures;
    }
  }
  EXPECT_GT(pictures, 20);
}

// Rows stored top-down (a negative height) give the picture of the same rows stored bottom-up.
TEST_F(BmpDecoding, TopDownRowsGiveThePictureOfTheirBottomUpTwin) {
  const PixelValue indices = Indices(16);
  const PixelValue words = Words();
  BmpFile rle8 = Indexed(4, 2, 8, 16, 16);
  rle8.compression = 1;
  rle8.pixels = {4, 3, 0, 0, 2, 5, 2, 6, 0, 1};
  BmpFile rle8_top_down = rle8;
  rle8_top_down.height = -2;
  rle8_top_down.pixels = {2, 5, 2, 6, 0, 0, 4, 3, 0, 1};
  const struct {
    const char* what;
    BmpFile bottom_up, top_down;
  } cases[] = {
      {"4 bits", Indexed(5, 3, 4, 16, 16), TopDown(Indexed(5, 3, 4, 16, 16), indices)},
      {"24 bits", TrueColour(5, 4, 24), TopDown(TrueColour(5, 4, 24), words)},
      {"32 bits", TrueColour(3, 2, 32), TopDown(TrueColour(3, 2, 32), words)},
      {"RLE8", rle8, rle8_top_down},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto twin = Desktop(c.bottom_up.Build());
    const auto web = Web(c.top_down.Build());
    ASSERT_TRUE(twin.has_value());
    ASSERT_TRUE(web.has_value());
    EXPECT_TRUE(SameSurface(*web, *twin));
  }
}

// A picture of palette colours, row by row from the top; -1 is black.
Surface Expected(const std::vector<std::vector<int>>& rows) {
  Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const int i = rows[y][x];
      s.SetPixel(x, y, i < 0 ? kBlack : PaletteColour(i));
    }
  }
  return s;
}

// RLE streams that leave pixels out or run past the picture: skipped pixels are black,
// pixels past a row or the picture are dropped, and the stream goes on after a run's bytes.
TEST_F(BmpDecoding, RleSkipsAndOverrunsAreDefined) {
  const struct {
    const char* what;
    int bits;
    Bytes stream;
    Surface expected;
  } cases[] = {
      {"a delta, an early end of line and of the picture",
       8,
       {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 1, 3, 0, 1},
       Expected({{3, -1, -1, -1}, {-1, -1, -1, 2}, {1, 1, -1, -1}})},
      {"a run past the row end",
       8,
       {9, 2, 0, 0, 1, 1, 0, 1},
       Expected({{-1, -1, -1, -1}, {1, -1, -1, -1}, {2, 2, 2, 2}})},
      {"an absolute run past the row end",
       8,  // its last two bytes read as a pair would end it
       {0, 6, 1, 2, 1, 2, 0, 1, 0, 0, 1, 4, 0, 1},
       Expected({{-1, -1, -1, -1}, {4, -1, -1, -1}, {1, 2, 1, 2}})},
      {"a delta past the picture",
       8,
       {1, 1, 0, 2, 9, 9, 1, 2, 0, 1},
       Expected({{-1, -1, -1, -1}, {-1, -1, -1, -1}, {1, -1, -1, -1}})},
      {"a delta past the row end",
       8,
       {0, 2, 9, 1, 1, 2, 0, 0, 1, 3, 0, 1},
       Expected({{3, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}})},
      {"RLE4 absolute run past the row end",
       4,
       {0, 7, 0x12, 0x12, 0x00, 0x01, 0, 0, 2, 0x33, 0, 1},
       Expected({{-1, -1, -1, -1}, {3, 3, -1, -1}, {1, 2, 1, 2}})},
      {"no end of picture after the last row",
       8,
       {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0},
       Expected({{3, 3, 3, 3}, {2, 2, 2, 2}, {1, 1, 1, 1}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BmpFile f = Indexed(4, 3, c.bits, 16, 16);
    f.compression = c.bits == 8 ? 1 : 2;
    f.pixels = c.stream;
    const auto web = Web(f.Build());
    ASSERT_TRUE(web.has_value());
    EXPECT_TRUE(SameSurface(*web, c.expected));
  }
}

// Bad files on which the desktop's decoder gives a picture nonetheless.
TEST_F(BmpDecoding, SoundPicturesWhereTheDesktopGoesWrong) {
  // Channels of 10 bits keep their 8 high bits.
  BmpFile wide = TrueColour(2, 1, 32, 3, Le32s({0x3FF00000, 0xFFC00, 0x3FF}));
  wide.pixels = Le32s({0x3FFFFFFF, (0x155u << 20) | (0x0FFu << 10) | 0x300});
  auto web = Web(wide.Build());
  ASSERT_TRUE(web.has_value());
  EXPECT_EQ(std::as_const(*web).Row(0)[0], kWhite);
  EXPECT_EQ(std::as_const(*web).Row(0)[1], Rgb(0x55, 0x3F, 0xC0));

  // An offset inside the declared palette cuts the palette short; the pixels start there.
  BmpFile cut = Indexed(4, 1, 8, 256, 2);
  cut.colours_used = 0;
  cut.extra = Palette(2);
  cut.pixels = Cat({{0, 1, 1, 0}, Bytes(2000, 7)});
  web = Web(cut.Build());
  ASSERT_TRUE(web.has_value());
  EXPECT_TRUE(SameSurface(*web, Expected({{0, 1, 1, 0}})));

  // The same for a core header, whose palette length is not declared at all.
  BmpFile core = Indexed(4, 1, 8, 256, 2);
  core.header = 12;
  core.extra = Palette(3, 3);
  core.pixels = Cat({{2, 1, 0, 5}, Bytes(2000, 7)});
  web = Web(core.Build());
  ASSERT_TRUE(web.has_value());
  EXPECT_TRUE(SameSurface(*web, Expected({{2, 1, 0, -1}})));

  // A 1-bit index past a one-colour palette is black.
  BmpFile one = Indexed(8, 1, 1, 1, 1);
  one.pixels = {0x55, 0, 0, 0};
  web = Web(one.Build());
  ASSERT_TRUE(web.has_value());
  EXPECT_TRUE(SameSurface(*web, Expected({{0, -1, 0, -1, 0, -1, 0, -1}})));
}

std::vector<std::pair<const char*, Bytes>> FilesBothRefuse() {
  const auto with = [](std::function<void(BmpFile&)> change) {
    BmpFile f = TrueColour(4, 3, 24);
    change(f);
    return f.Build();
  };
  const auto cut = [](Bytes b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
  };
  BmpFile rle4_with_8_bits = Indexed(4, 3, 8, 16, 16);
  rle4_with_8_bits.compression = 2;
  rle4_with_8_bits.pixels = {4, 1, 0, 1};
  const auto rle8 = [](Bytes stream) {
    BmpFile f = Indexed(4, 3, 8, 16, 16);
    f.compression = 1;
    f.pixels = std::move(stream);
    return f.Build();
  };
  BmpFile palette_cut = Indexed(4, 1, 8, 256, 256);  // the file ends inside the palette
  palette_cut.extra = Palette(100);
  palette_cut.offset = 14 + 40 + 256 * 4;
  palette_cut.pixels.clear();
  return {
      {"no bytes", {}},
      {"another format", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a file header alone", cut(TrueColour(1, 1, 24).Build(), 44)},
      {"a header cut short", cut(TrueColour(1, 1, 24).Build(), 20)},
      {"an unknown header size", with([](BmpFile& f) { f.header = 56; })},
      {"two planes", with([](BmpFile& f) { f.planes = 2; })},
      {"2 bits", with([](BmpFile& f) { f.bits = 2; })},
      {"RLE8 with 24 bits", with([](BmpFile& f) { f.compression = 1; })},
      {"RLE4 with 8 bits", rle4_with_8_bits.Build()},
      {"fields with 24 bits", with([](BmpFile& f) { f.compression = 3; })},
      {"embedded JPEG", with([](BmpFile& f) { f.compression = 4; })},
      {"width zero", with([](BmpFile& f) { f.width = 0; })},
      {"height zero", with([](BmpFile& f) { f.height = 0; })},
      {"a negative width", with([](BmpFile& f) { f.width = -4; })},
      {"the smallest height", with([](BmpFile& f) { f.height = INT32_MIN; })},
      {"wider than 8192", with([](BmpFile& f) { f.width = 8193; })},
      {"taller than 8192", with([](BmpFile& f) { f.height = 8193; })},
      {"a core header taller than 8192", with([](BmpFile& f) {
         f.header = 12;
         f.height = 0xFFFE;
       })},
      {"more than 256 colours", with([](BmpFile& f) {
         f.bits = 8;
         f.colours_used = 257;
         f.extra = Palette(257);
       })},
      {"a palette past the end", palette_cut.Build()},
      {"a palette of 100000 colours", with([](BmpFile& f) {
         f.bits = 8;
         f.colours_used = 100000;
       })},
      {"pixels cut short", cut(TrueColour(4, 3, 24).Build(), 1)},
      {"1-bit pixels cut short", cut(Indexed(40, 3, 1, 2, 2).Build(), 4)},
      {"fields cut short", cut(TrueColour(1, 1, 16, 3, Le32s({0xF800, 0x7E0, 0x1F})).Build(), 6)},
      {"pixels past an offset", with([](BmpFile& f) { f.offset = 60000; })},
      {"an empty RLE stream", rle8({})},
      {"an RLE stream cut inside an absolute run", rle8({0, 5, 1, 2, 3})},
  };
}

TEST_F(BmpDecoding, BadFilesAreRefusedByBothAndLeaveTheSurface) {
  for (const auto& [what, bytes] : FilesBothRefuse()) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(Desktop(bytes).has_value());
    Surface before(3, 2, Rgb(1, 2, 3));
    Surface out = before;
    portable::BmpImageLoader loader;
    EXPECT_FALSE(loader.LoadBmp(Write(bytes), out));
    EXPECT_TRUE(SameSurface(out, before));
  }
  Surface out;
  EXPECT_FALSE(portable::BmpImageLoader().LoadBmp("/no/such/file.BMP", out));
}

// Bad files that the desktop's decoder takes for pictures: RLE streams that end too soon
// leave pixels undefined there, and a mask whose bits are not one run gives no colour.
TEST_F(BmpDecoding, BadFilesTheDesktopDecodesAreRefused) {
  const auto rle = [](int bits, Bytes stream) {
    BmpFile f = Indexed(4, 3, bits, 16, 16);
    f.compression = bits == 8 ? 1 : 2;
    f.pixels = std::move(stream);
    return f.Build();
  };
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"an RLE stream that ends after a row", rle(8, {4, 1, 0, 0})},
      {"an RLE stream cut inside a pair", rle(8, {4, 1, 0, 0, 4})},
      {"an RLE stream cut inside a delta", rle(8, {0, 2, 1})},
      {"an RLE4 stream cut inside an absolute run", rle(4, {0, 5, 0x12, 0x34})},
      {"a mask in two runs", TrueColour(2, 1, 16, 3, Le32s({0xF0F, 0xF0, 0x0})).Build()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Surface before(3, 2, Rgb(1, 2, 3));
    Surface out = before;
    portable::BmpImageLoader loader;
    EXPECT_FALSE(loader.LoadBmp(Write(c.bytes), out));
    EXPECT_TRUE(SameSurface(out, before));
  }
}

}  // namespace
}  // namespace tamrik::test
