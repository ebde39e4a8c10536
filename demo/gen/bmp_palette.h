// Colour tables for pictures written with few colours.
#pragma once

#include <QImage>
#include <QList>

namespace demo {

// The distinct colours of a picture in order of first appearance; throws when there are
// more than max_colours.
QList<QRgb> PaletteOf(const QImage& image, int max_colours);

}  // namespace demo
