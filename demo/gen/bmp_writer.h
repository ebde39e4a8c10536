// Writes Windows BMP files (BITMAPINFOHEADER, bottom-up, uncompressed).
#pragma once

#include <QImage>
#include <string>

namespace demo {

// Writes a true-colour picture as a 24-bit BMP.
void WriteBmp24(const std::string& path, const QImage& image);

// Writes a picture with a colour table (1, 4 or 8 bits per pixel). The image is converted
// to that palette by nearest colour, so pictures drawn in palette colours keep them exactly.
void WriteBmpIndexed(const std::string& path, const QImage& image, const QList<QRgb>& palette,
                     int bits);

}  // namespace demo
