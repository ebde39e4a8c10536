// Small drawing helpers shared by the picture generators.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace demo {

// A picture of w x h filled with one colour, 32-bit RGB.
QImage NewImage(int w, int h, QColor fill);

// The gothic font at a pixel height.
QFont Gothic(int pixels, bool bold = true);

// Fills a rectangle with a vertical gradient through the given (position 0..1, colour) stops.
void VerticalGradient(QPainter& p, const QRectF& r,
                      std::initializer_list<std::pair<double, QColor>> stops);

// A soft round glow of a colour fading out to transparent.
void Glow(QPainter& p, QPointF centre, double radius, QColor colour);

// Text with a soft dark edge, so it reads on any background. Centred at centre when
// centred, else drawn from its top-left corner.
void Caption(QPainter& p, QPointF at, const QString& text, const QFont& font, QColor colour,
             QColor edge, bool centred);

// A repeatable random sequence, so every build draws the same pictures.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  double Unit() { return static_cast<double>(Next() & 0xFFFFFF) / 16777216.0; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint32_t state_;
};

// Scatters stars of varying brightness inside a rectangle.
void Stars(QPainter& p, const QRectF& area, int count, std::uint32_t seed);

// A four-pointed sparkle.
void Sparkle(QPainter& p, QPointF centre, double size, QColor colour);

QString U(const char* utf8);

}  // namespace demo
