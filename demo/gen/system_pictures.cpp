// The pictures every title must bring: the engine loads them at start-up and around
// framed pictures.
#include <QPainterPath>
#include <vector>

#include "demo/gen/bmp_palette.h"
#include "demo/gen/bmp_writer.h"
#include "demo/gen/generators.h"
#include "demo/gen/paint_kit.h"

namespace demo {
namespace {

const QColor kNavy(31, 42, 77);
const QColor kNavyLight(48, 62, 108);
const QColor kGold(217, 184, 108);
const QColor kCream(246, 241, 228);
const QColor kInk(38, 48, 86);

std::string P(const fs::path& dir, const char* name) {
  return (dir / name).string();
}

void WriteBlack(const fs::path& cg) {
  const QImage black = NewImage(640, 480, Qt::black);
  WriteBmpIndexed(P(cg, "KURO.BMP"), black, {qRgb(0, 0, 0)}, 8);
  WriteBmpIndexed(P(cg, "_CGBK.BMP"), NewImage(32, 32, Qt::black), {qRgb(0, 0, 0)}, 8);
}

// White, with one black pixel at the top-left corner of every 4 x 4 cell.
void WriteMesh(const fs::path& cg) {
  QImage mesh = NewImage(640, 480, Qt::white);
  for (int y = 0; y < 480; y += 4) {
    for (int x = 0; x < 640; x += 4) mesh.setPixel(x, y, qRgb(0, 0, 0));
  }
  WriteBmpIndexed(P(cg, "MESH.BMP"), mesh, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 1);
}

// The message box, 628 x 100 at (6, 374). The text area (40, 380)-(600, 473) and the
// click-marker cell stay pure white: text cells are painted white behind each glyph.
void WriteMessageBox(const fs::path& cg) {
  QImage box = NewImage(628, 100, kNavy);
  QPainter p(&box);
  p.fillRect(QRect(2, 2, 624, 96), kGold);
  p.fillRect(QRect(3, 3, 622, 94), kNavyLight);
  p.fillRect(QRect(4, 4, 620, 92), Qt::white);
  // A small star in the left margin, outside the text area.
  p.setRenderHint(QPainter::Antialiasing);
  Sparkle(p, QPointF(18, 14), 7, QColor(120, 150, 220));
  Sparkle(p, QPointF(14, 30), 3, QColor(200, 170, 90));
  p.end();
  WriteBmp24(P(cg, "WK00.BMP"), box);
}

// The click marker: two 24 x 24 frames, a small arrow that bobs down.
void WriteClickMarker(const fs::path& cg) {
  QImage strip = NewImage(24, 48, Qt::white);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const auto arrow = [&](int top, QColor c) {
    QPainterPath path;
    path.moveTo(5, top + 7);
    path.lineTo(19, top + 7);
    path.lineTo(12, top + 16);
    path.closeSubpath();
    p.fillPath(path, c);
  };
  arrow(0, kInk);
  arrow(24 + 3, QColor(90, 120, 200));
  p.end();
  WriteBmpIndexed(P(cg, "CHU.BMP"), strip, PaletteOf(strip, 256), 8);
}

// A 64 x 64 tile of a night-blue lattice with small stars; pixel-exact so it tiles.
void WriteWallpaper(const fs::path& cg) {
  QImage tile = NewImage(64, 64, QColor(20, 28, 56));
  const QRgb line = QColor(32, 44, 84).rgb();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if ((x + y) % 32 == 16 || (x - y + 64) % 32 == 16) tile.setPixel(x, y, line);
    }
  }
  const QRgb star = QColor(120, 136, 200).rgb();
  const QRgb dim = QColor(64, 78, 130).rgb();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{32, 32}, {0, 0}}) {
    tile.setPixel(x, y, star);
    tile.setPixel((x + 1) % 64, y, dim);
    tile.setPixel((x + 63) % 64, y, dim);
    tile.setPixel(x, (y + 1) % 64, dim);
    tile.setPixel(x, (y + 63) % 64, dim);
  }
  WriteBmpIndexed(P(cg, "WALL00.BMP"), tile, PaletteOf(tile, 16), 4);
}

struct Label {
  int y;  // top of the gauge, name or value it labels
  const char* text;
};

// A frame: a border around the picture area (8, 8)-(504, 472) and the status column from
// x 512 with the labels of one layout. The engine draws names, gauges, date and money.
QImage Frame(int name1_y, const std::vector<Label>& gauges) {
  QImage frame = NewImage(640, 480, kNavy);
  QPainter p(&frame);
  VerticalGradient(p, QRectF(0, 0, 640, 480), {{0, kNavy}, {1, QColor(44, 58, 102)}});
  p.fillRect(QRect(5, 5, 502, 470), kGold);
  p.fillRect(QRect(6, 6, 500, 468), kNavyLight);
  p.fillRect(QRect(8, 8, 496, 464), Qt::black);

  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath panel;
  panel.addRoundedRect(QRectF(509.5, 5.5, 127, 469), 6, 6);
  p.fillPath(panel, kCream);
  p.strokePath(panel, QPen(kGold, 1));
  p.setRenderHint(QPainter::Antialiasing, false);

  const auto small = [&](int y, const char* text) {
    p.setFont(Gothic(11));
    p.setPen(kInk);
    p.drawText(QRect(514, y, 118, 12), Qt::AlignLeft | Qt::AlignVCenter, U(text));
  };
  const auto strip = [&](int y, int h) {
    p.fillRect(QRect(512, y, 122, h), Qt::white);
    p.fillRect(QRect(512, y + h, 122, 1), kGold);
  };
  // The two names, height 24.
  small(12, "あなた");
  strip(26, 24);
  small(name1_y - 14, "あのひと");
  strip(name1_y, 24);
  // Gauge labels above each 100 x 16 trough at x 514, with a thin edge round the trough.
  for (const Label& g : gauges) {
    small(g.y - 14, g.text);
    p.fillRect(QRect(513, g.y - 1, 102, 18), QColor(150, 160, 190));
  }
  // Date at y 300 and money at y 336, height 20.
  small(287, "きょう");
  strip(299, 22);
  small(322, "おこづかい");
  strip(335, 22);
  p.end();
  return frame;
}

void WriteFrames(const fs::path& cg) {
  // First layout: gauges 0 and 1 under the first name, 9 and 10 under the second.
  WriteBmp24(P(cg, "WK01.BMP"),
             Frame(162, {{76, "げんき"}, {111, "ゆうき"}, {213, "えがお"}, {248, "しんらい"}}));
  // Second layout: gauges 0 to 3 under the first name (2 is yellow, 3 in per cent) and 4
  // in per cent under the second.
  WriteBmp24(P(cg, "WK02.BMP"), Frame(224, {{76, "げんき"},
                                            {111, "ゆうき"},
                                            {147, "星のかけら"},
                                            {183, "観測メモ"},
                                            {270, "なかよし"}}));
}

}  // namespace

void WriteSystemPictures(const fs::path& cg) {
  WriteBlack(cg);
  WriteMesh(cg);
  WriteMessageBox(cg);
  WriteClickMarker(cg);
  WriteWallpaper(cg);
  WriteFrames(cg);
}

}  // namespace demo
