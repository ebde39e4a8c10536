#include "platform/qt/qt_image_loader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <cstring>

namespace tamrik::qt {
namespace {

// An uncompressed BMP whose file ends before its last pixel row. The decoder would return
// the picture with the missing rows undefined, so such a file counts as bad. Compressed
// (RLE) files are left to the decoder, which checks them as it unpacks.
bool PixelsCutShort(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray h = file.read(34);
  if (h.size() < 26 || h[0] != 'B' || h[1] != 'M') return false;
  const auto at = [&h](int i) -> qint64 { return i < h.size() ? static_cast<uchar>(h[i]) : 0; };
  const auto u16 = [&](int i) { return at(i) | at(i + 1) << 8; };
  const auto u32 = [&](int i) { return u16(i) | u16(i + 2) << 16; };
  const qint64 info_size = u32(14);
  qint64 width, height, bits, compression;
  if (info_size == 12) {  // the old core header: 16-bit sizes
    width = u16(18);
    height = u16(20);
    bits = u16(24);
    compression = 0;
  } else {
    width = static_cast<qint32>(u32(18));
    height = static_cast<qint32>(u32(22));
    bits = u16(28);
    compression = u32(30);
  }
  if (compression != 0 && compression != 3) return false;
  const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
  return u32(10) + stride * std::abs(height) > file.size();
}

}  // namespace

bool QtImageLoader::LoadBmp(const std::string& path, Surface& out) {
  const QString file = QString::fromStdString(path);
  QImageReader reader(file, "BMP");
  reader.setDecideFormatFromContent(true);
  // Pictures of this engine are at most a few screens; a huge declared size is a bad file.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > 8192 || size.height() > 8192) return false;
  if (PixelsCutShort(file)) return false;
  QImage image = reader.read();
  if (image.isNull()) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  out.Reset(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(out.Row(y), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
  }
  return true;
}

}  // namespace tamrik::qt
