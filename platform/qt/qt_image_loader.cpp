#include "platform/qt/qt_image_loader.h"

#include <QImage>
#include <QImageReader>

#include <cstring>

namespace tamrik::qt {

bool QtImageLoader::LoadBmp(const std::string& path, Surface& out) {
  QImageReader reader(QString::fromStdString(path), "BMP");
  reader.setDecideFormatFromContent(true);
  // Pictures of this engine are at most a few screens; a huge declared size is a bad file.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > 8192 || size.height() > 8192) return false;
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
