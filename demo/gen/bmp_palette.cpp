/*
 * Collects the distinct colours of an image in the order a row-by-row scan first meets them, and
 * throws as soon as there are more than max_colours.
 */
#include "demo/gen/bmp_palette.h"

#include <stdexcept>
#include <unordered_set>

namespace demo {

QList<QRgb> PaletteOf(const QImage& source, int max_colours) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  QList<QRgb> palette;
  std::unordered_set<QRgb> seen;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Forcing the top byte to opaque keeps pixels that differ only there from counting as two
      // colours.
      const QRgb c = line[x] | 0xFF000000u;
      if (seen.insert(c).second) {
        palette.push_back(c);
        if (palette.size() > max_colours)
          throw std::runtime_error("too many colours for a palette");
      }
    }
  }
  return palette;
}

}  // namespace demo
