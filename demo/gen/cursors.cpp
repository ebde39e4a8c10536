// Cursor sprites: an image (black where transparent) and a mask (white where transparent,
// black where opaque), 32 x 32. Sprites 1 to 5 point with their top-left pixel, 6 to 9 at
// (16, 16), sprite 10 at (16, 24).
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

#include "demo/gen/bmp_palette.h"
#include "demo/gen/bmp_writer.h"
#include "demo/gen/generators.h"
#include "demo/gen/paint_kit.h"

namespace demo {
namespace {

constexpr int kSize = 32;

// Draws a sprite's shape with fill and outline colours; called once for the image and
// once, in black on white, for the mask.
using Shape = std::function<void(QPainter&, QColor fill, QColor edge)>;

void WriteSprite(const fs::path& dir, int n, const Shape& shape, QColor fill, QColor edge) {
  QImage image = NewImage(kSize, kSize, Qt::black);
  {
    QPainter p(&image);
    shape(p, fill, edge);
  }
  QImage mask = NewImage(kSize, kSize, Qt::white);
  {
    QPainter p(&mask);
    shape(p, Qt::black, Qt::black);
  }
  // Wherever the image drew pure black the pointer is opaque too (its outline); the mask
  // decides transparency, so only the mask's white pixels must be black in the image.
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (mask.pixel(x, y) != qRgb(0, 0, 0)) {
        mask.setPixel(x, y, qRgb(255, 255, 255));
        image.setPixel(x, y, qRgb(0, 0, 0));
      }
    }
  }
  char name[32];
  std::snprintf(name, sizeof name, "CSR%02d.BMP", n);
  WriteBmpIndexed((dir / name).string(), image, PaletteOf(image, 256), 8);
  std::snprintf(name, sizeof name, "CSR%02dM.BMP", n);
  WriteBmpIndexed((dir / name).string(), mask, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 1);
}

// A classic arrow with its tip at (0, 0).
void Arrow(QPainter& p, QColor fill, QColor edge) {
  QPolygon arrow({{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}});
  p.setPen(edge);
  p.setBrush(fill);
  p.drawPolygon(arrow);
}

// A five-pointed star with one point at (0, 0).
void StarPointer(QPainter& p, QColor fill, QColor edge) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double a = -2.356 + i * 3.14159265 / 5;  // first point up-left
    const double r = i % 2 ? 4.5 : 11.3;
    star << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
  }
  p.setPen(edge);
  p.setBrush(fill);
  p.drawPolygon(star);
}

// A ring with a cross, centred on (16, 16).
void Crosshair(QPainter& p, QColor fill, QColor edge) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(edge, 4));
  p.drawEllipse(QPoint(16, 16), 9, 9);
  p.drawLine(16, 2, 16, 11);
  p.drawLine(16, 21, 16, 30);
  p.drawLine(2, 16, 11, 16);
  p.drawLine(21, 16, 30, 16);
  p.setPen(QPen(fill, 2));
  p.drawEllipse(QPoint(16, 16), 9, 9);
  p.drawLine(16, 3, 16, 10);
  p.drawLine(16, 22, 16, 29);
  p.drawLine(3, 16, 10, 16);
  p.drawLine(22, 16, 29, 16);
  p.setPen(fill);
  p.drawPoint(16, 16);
}

// A magnifying glass whose lens is centred on (16, 16); pressed, the lens fills.
void Lens(QPainter& p, QColor fill, QColor edge, bool pressed) {
  p.setPen(QPen(edge, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(23, 23, 30, 30);
  p.setBrush(pressed ? QBrush(fill) : Qt::NoBrush);
  p.drawEllipse(QPoint(16, 16), 9, 9);
  p.setPen(QPen(fill, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(23, 23, 30, 30);
  p.drawEllipse(QPoint(16, 16), 9, 9);
  p.drawPoint(16, 16);
}

// A map pin whose tip is at (16, 24).
void Pin(QPainter& p, QColor fill, QColor edge) {
  QPolygon pin({{16, 24}, {9, 13}, {9, 7}, {13, 3}, {19, 3}, {23, 7}, {23, 13}});
  p.setPen(edge);
  p.setBrush(fill);
  p.drawPolygon(pin);
  p.setBrush(edge);
  p.drawEllipse(QPoint(16, 9), 2, 2);
}

}  // namespace

void WriteCursors(const fs::path& dir) {
  const QColor edge(16, 16, 16);
  WriteSprite(dir, 1, Arrow, Qt::white, edge);
  WriteSprite(dir, 2, Arrow, QColor(255, 222, 90), edge);
  WriteSprite(dir, 3, Arrow, QColor(140, 200, 255), edge);
  WriteSprite(dir, 4, Arrow, QColor(255, 160, 190), edge);
  WriteSprite(dir, 5, StarPointer, QColor(255, 236, 120), edge);
  WriteSprite(dir, 6, Crosshair, Qt::white, edge);
  WriteSprite(dir, 7, Crosshair, QColor(255, 222, 90), edge);
  WriteSprite(
      dir, 8, [](QPainter& p, QColor f, QColor e) { Lens(p, f, e, false); }, QColor(140, 230, 255),
      edge);
  WriteSprite(
      dir, 9, [](QPainter& p, QColor f, QColor e) { Lens(p, f, e, true); }, QColor(255, 236, 120),
      edge);
  WriteSprite(dir, 10, Pin, QColor(240, 80, 90), edge);
}

}  // namespace demo
