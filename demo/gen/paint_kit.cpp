/*
 * Wraps the QPainter work that the picture generators repeat. The drawing helpers paint on the
 * caller's painter, and those that change its pen, brush, font or hints save and restore its
 * state, so they can be called in the middle of other drawing. Stars seeds a generator of its own,
 * so it shares no random state with its caller.
 */
#include "demo/gen/paint_kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace demo {

QImage NewImage(int w, int h, QColor fill) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

QFont Gothic(int pixels, bool bold) {
  QFont f("IPAGothic");
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

void VerticalGradient(QPainter& p, const QRectF& r,
                      std::initializer_list<std::pair<double, QColor>> stops) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
  p.fillRect(r, g);
}

void Glow(QPainter& p, QPointF centre, double radius, QColor colour) {
  QRadialGradient g(centre, radius);
  g.setColorAt(0, colour);
  QColor clear = colour;
  // Keeps the colour's red, green and blue, so the fade changes opacity and not hue.
  clear.setAlpha(0);
  g.setColorAt(1, clear);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, radius, radius);
  p.restore();
}

void Caption(QPainter& p, QPointF at, const QString& text, const QFont& font, QColor colour,
             QColor edge, bool centred) {
  p.save();
  p.setFont(font);
  const QFontMetricsF m(font);
  QPointF origin = at;
  if (centred) {
    origin = QPointF(at.x() - m.horizontalAdvance(text) / 2, at.y() - m.height() / 2);
  }
  QPainterPath path;
  // addText expects a baseline position, so the ascent is added to the top-left corner.
  path.addText(origin + QPointF(0, m.ascent()), font, text);
  p.setRenderHint(QPainter::Antialiasing);
  // The edge goes first because half its width falls inside the letters, where the fill then
  // covers it. A 76-pixel font gets a 9.5 edge; a 14-pixel one would get 1.75 and is raised to 2.
  p.strokePath(path, QPen(edge, std::max(2.0, font.pixelSize() / 8.0), Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
  p.fillPath(path, colour);
  p.restore();
}

void Stars(QPainter& p, const QRectF& area, int count, std::uint32_t seed) {
  Lcg rng(seed);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < count; ++i) {
    const QPointF at(area.left() + rng.Unit() * area.width(),
                     area.top() + rng.Unit() * area.height());
    const double bright = rng.Unit();
    // The level runs from 120 to 254. Adding up to 19 for the tint could pass 255, hence the cap
    // on blue below.
    const int level = 120 + static_cast<int>(135 * bright);
    const int tint = static_cast<int>(rng.Unit() * 40);
    p.setBrush(QColor(level - tint / 2, level - tint / 4, std::min(255, level + tint / 2)));
    const double r = bright > 0.93 ? 1.6 : (bright > 0.6 ? 1.0 : 0.6);
    p.drawEllipse(at, r, r);
  }
  p.restore();
}

void Sparkle(QPainter& p, QPointF c, double s, QColor colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  Glow(p, c, s * 1.2, QColor(colour.red(), colour.green(), colour.blue(), 110));
  QPainterPath star;
  star.moveTo(c.x(), c.y() - s);
  // Using the centre as control point pulls each side inwards, leaving four sharp tips at distance
  // s.
  star.quadTo(c, QPointF(c.x() + s, c.y()));
  star.quadTo(c, QPointF(c.x(), c.y() + s));
  star.quadTo(c, QPointF(c.x() - s, c.y()));
  star.quadTo(c, QPointF(c.x(), c.y() - s));
  p.fillPath(star, colour);
  p.restore();
}

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace demo
