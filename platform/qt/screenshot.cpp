/*
 * Chooses a folder, finds an unused file name from a time stamp and encodes a surface as PNG
 * through Qt.
 */
#include "platform/qt/screenshot.h"

#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>

namespace tamrik::qt {

std::string PicturesFolder() {
  // A variable that is set but empty counts as unset, here and for HOME below.
  if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir) return dir;
  // The desktop's pictures folder, from its user-dirs file; only one that exists.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures.toStdString();
  const char* home = std::getenv("HOME");
  return home && *home ? home : ".";
}

std::string ScreenshotPath(const std::string& folder, const QDateTime& when) {
  const std::string stem =
      folder + "/tamrik-" + when.toString("yyyyMMdd-HHmmss").toStdString();
  std::string path = stem + ".png";
  // Numbering starts at 2: with stem.png and stem-2.png present the result is stem-3.png.
  for (int n = 2; std::filesystem::exists(path); ++n) path = stem + "-" + std::to_string(n) + ".png";
  return path;
}

bool SavePng(const Surface& surface, const std::string& path) {
  // The image borrows the surface's pixels without copying them, so they must stay in place until
  // save returns.
  const QImage image(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(),
                     surface.Height(), surface.Width() * 4, QImage::Format_RGB32);
  return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace tamrik::qt
