#include "platform/qt/qt_image_loader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <cstring>
#include <system_error>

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

bool Decode(const std::string& path, Surface& out) {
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
  if (out.Width() != image.width() || out.Height() != image.height()) {
    out.Reset(image.width(), image.height());
  }
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(out.Row(y), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
  }
  return true;
}

// Size and pixels of from into to; to keeps its canvas state. A surface of the same size is
// overwritten in place.
void CopyPixels(const Surface& from, Surface& to) {
  if (to.Width() != from.Width() || to.Height() != from.Height()) {
    to.Reset(from.Width(), from.Height());
  }
  std::memcpy(to.Data(), from.Data(),
              static_cast<std::size_t>(from.Width()) * from.Height() * 4);
}

std::size_t Bytes(const Surface& s) { return static_cast<std::size_t>(s.Width()) * s.Height() * 4; }

}  // namespace

bool QtImageLoader::LoadBmp(const std::string& path, Surface& out) {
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

  Surface picture;
  if (!Decode(path, picture)) return false;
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

}  // namespace tamrik::qt
