// The story's pictures: title, three framed scenes, a wide bare picture, the ending card,
// the region map of the club room and the telescope animation strip.
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <array>
#include <cmath>

#include "demo/gen/bmp_palette.h"
#include "demo/gen/bmp_writer.h"
#include "demo/gen/generators.h"
#include "demo/gen/paint_kit.h"

namespace demo {
namespace {

// Framed pictures sit at (8, 8) inside the frame.
constexpr int kFramedW = 496;
constexpr int kFramedH = 464;
// Used for the region map, which is in canvas coordinates; the framed pictures themselves are
// drawn from their own (0, 0).
constexpr int kFrameX = 8;
constexpr int kFrameY = 8;

std::string P(const fs::path& dir, const char* name) {
  return (dir / name).string();
}

// Turns a line, which has no area, into an outline that can be filled or united with other shapes.
QPainterPath Thick(const QPainterPath& line, double width) {
  QPainterPathStroker s;
  s.setWidth(width);
  s.setCapStyle(Qt::RoundCap);
  return s.createStroke(line);
}

void Title(const fs::path& cg) {
  QImage img = NewImage(640, 480, Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  VerticalGradient(p, QRectF(0, 0, 640, 480),
                   {{0, QColor(6, 9, 34)},
                    {0.5, QColor(24, 34, 88)},
                    {0.78, QColor(72, 60, 122)},
                    {1, QColor(150, 90, 120)}});
  // Nine faint glows climb from (60, 300) to (620, 60). Their centres are about 76 pixels apart
  // and each reaches 70, so they merge into one band.
  for (int i = 0; i < 9; ++i) {
    Glow(p, QPointF(60 + i * 70, 300 - i * 30), 70, QColor(150, 160, 230, 26));
  }
  Stars(p, QRectF(0, 0, 640, 360), 320, 11);
  Sparkle(p, QPointF(96, 70), 9, QColor(255, 250, 220));
  Sparkle(p, QPointF(548, 110), 7, QColor(220, 230, 255));
  Sparkle(p, QPointF(470, 40), 5, QColor(255, 240, 200));
  // The hill with the little observatory.
  QPainterPath hill;
  hill.moveTo(0, 480);
  hill.lineTo(0, 392);
  hill.cubicTo(160, 360, 300, 300, 430, 306);
  hill.cubicTo(520, 310, 600, 350, 640, 366);
  hill.lineTo(640, 480);
  hill.closeSubpath();
  p.fillPath(hill, QColor(10, 14, 31));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(10, 14, 31));
  p.drawRect(QRectF(404, 282, 44, 26));
  // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. Its flat side
  // lies at 258 + 24 = 282, the top of the wall drawn just before.
  p.drawChord(QRectF(400, 258, 52, 48), 0, 180 * 16);
  p.setBrush(QColor(255, 214, 120));
  p.drawRect(QRectF(418, 290, 10, 9));
  Glow(p, QPointF(423, 294), 22, QColor(255, 200, 110, 90));
  // Title and subtitle.
  Glow(p, QPointF(320, 150), 190, QColor(120, 140, 255, 50));
  Caption(p, QPointF(320, 148), U("星見の丘"), Gothic(76), QColor(255, 248, 225),
          QColor(30, 36, 90), true);
  Caption(p, QPointF(320, 222), U("― ちいさな天文部の一夜 ―"), Gothic(20), QColor(230, 232, 255),
          QColor(20, 26, 70), true);
  Caption(p, QPointF(320, 256), U("tamrik デモ"), Gothic(14, false), QColor(190, 196, 235),
          QColor(20, 26, 70), true);
  // Ends painting before the image is read; otherwise the painter would stay active on it until
  // the function returns.
  p.end();
  WriteBmp24(P(cg, "TITLE.BMP"), img);
}

// Dusk on the path up the hill.
void Dusk(const fs::path& cg) {
  QImage img = NewImage(kFramedW, kFramedH, Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The sky can stop at y = 320 because that is the lowest point of the near slope's upper edge,
  // and the slope covers the rest.
  VerticalGradient(p, QRectF(0, 0, kFramedW, 320),
                   {{0, QColor(52, 48, 110)},
                    {0.5, QColor(176, 90, 126)},
                    {0.85, QColor(242, 154, 92)},
                    {1, QColor(247, 194, 122)}});
  Glow(p, QPointF(330, 250), 90, QColor(255, 220, 150, 150));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 232, 170));
  p.drawEllipse(QPointF(330, 250), 22, 22);
  Stars(p, QRectF(0, 0, kFramedW, 90), 30, 3);
  // Far hills.
  QPainterPath far;
  far.moveTo(0, 320);
  far.lineTo(0, 250);
  far.cubicTo(80, 220, 150, 260, 230, 246);
  far.cubicTo(300, 232, 380, 270, 496, 240);
  far.lineTo(496, 320);
  far.closeSubpath();
  p.fillPath(far, QColor(92, 58, 108));
  // The near slope and the path climbing it.
  QPainterPath slope;
  slope.moveTo(0, kFramedH);
  slope.lineTo(0, 320);
  slope.cubicTo(160, 300, 330, 250, 496, 236);
  slope.lineTo(496, kFramedH);
  slope.closeSubpath();
  // Starts at 236, the slope's highest point, so the whole gradient falls on visible grass.
  QLinearGradient grass(0, 236, 0, kFramedH);
  grass.setColorAt(0, QColor(60, 92, 70));
  grass.setColorAt(1, QColor(24, 42, 34));
  p.fillPath(slope, grass);
  QPainterPath road;
  road.moveTo(150, kFramedH);
  road.cubicTo(250, 380, 200, 320, 300, 290);
  road.cubicTo(360, 272, 400, 262, 440, 250);
  p.setBrush(Qt::NoBrush);
  // Twelve translucent strokes, 46 down to 2 wide, lie on top of each other. The rim gets one
  // layer and the middle all twelve, about 87% opaque, which gives the road soft edges.
  for (int w = 46; w >= 2; w -= 4) {
    p.setPen(QPen(QColor(214, 180, 128, 40), w, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(road);
  }
  // Trees.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(22, 36, 29));
  // Each entry is a position and a scale. The trunk runs from y - 10s to y + 30s, so the first
  // tree's spans 288 to 336, with the crown around and above its top.
  for (const auto& [x, y, s] : std::array<std::array<double, 3>, 4>{
           {{40, 300, 1.2}, {84, 312, 0.9}, {470, 228, 0.8}, {18, 330, 0.7}}}) {
    p.drawRect(QRectF(x - 3 * s, y - 10 * s, 6 * s, 40 * s));
    p.drawEllipse(QPointF(x, y - 24 * s), 20 * s, 26 * s);
    p.drawEllipse(QPointF(x - 12 * s, y - 10 * s), 14 * s, 14 * s);
    p.drawEllipse(QPointF(x + 12 * s, y - 12 * s), 14 * s, 15 * s);
  }
  // A signpost.
  p.setBrush(QColor(98, 70, 46));
  p.drawRect(QRectF(176, 300, 6, 56));
  p.drawRoundedRect(QRectF(140, 292, 96, 24), 3, 3);
  p.setFont(Gothic(13));
  p.setPen(QColor(250, 236, 206));
  p.drawText(QRectF(140, 292, 96, 24), Qt::AlignCenter, U("星見の丘 →"));
  // Birds going home.
  p.setPen(QPen(QColor(60, 40, 70), 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  for (const auto& [x, y] :
       std::array<std::array<double, 2>, 3>{{{120, 120}, {146, 108}, {160, 132}}}) {
    QPainterPath bird;
    bird.moveTo(x - 8, y - 3);
    bird.quadTo(x - 3, y - 4, x, y + 1);
    bird.quadTo(x + 3, y - 4, x + 8, y - 3);
    p.drawPath(bird);
  }
  p.end();
  WriteBmp24(P(cg, "_CG01.BMP"), img);
}

// The club room: the objects the player can pick, shared by the picture and its map.
struct Room {
  // Outlines in picture coordinates. ClubRoom paints the chart, book and cat from them and clips
  // the window's view to one, but draws the telescope and the window frame with numbers of its
  // own. A change to either of those must be made in both places, or the map no longer matches the
  // picture.
  QPainterPath window, chart, book, telescope, cat;
};

Room RoomShapes() {
  Room r;
  r.window.addRect(QRectF(36, 40, 180, 170));
  r.chart.addEllipse(QPointF(320, 112), 56, 56);
  r.book.addRect(QRectF(104, 236, 84, 26));
  QPainterPath tube;
  tube.addRoundedRect(QRectF(-66, -12, 132, 24), 6, 6);
  // The tube is built around (0, 0) so that it turns about its own middle: points are rotated
  // first and then moved. With y pointing down, -28 degrees lifts the right end, from (66, 0) to
  // about (446, 155).
  r.telescope = QTransform().translate(388, 186).rotate(-28).map(tube);
  QPainterPath legs;
  for (const double foot : {344.0, 388.0, 428.0}) {
    legs.moveTo(388, 200);
    legs.lineTo(foot, 262);
  }
  // The legs are 7 wide here and 5 in the picture, so their region reaches a pixel past each side.
  // Uniting matters: with the path's default odd-even fill, merely adding overlapping parts would
  // leave holes where they cross.
  r.telescope = r.telescope.united(Thick(legs, 7));
  QPainterPath body, head;
  body.addEllipse(QPointF(266, 248), 38, 16);
  head.addEllipse(QPointF(232, 240), 15, 14);
  r.cat = body.united(head);
  QPainterPath ears;
  ears.moveTo(220, 232);
  ears.lineTo(223, 218);
  ears.lineTo(231, 228);
  ears.closeSubpath();
  ears.moveTo(234, 228);
  ears.lineTo(243, 218);
  ears.lineTo(245, 234);
  ears.closeSubpath();
  // The ears overlap the head, so they are united with it for the same reason as the telescope's
  // legs.
  r.cat = r.cat.united(ears);
  return r;
}

void ClubRoom(const fs::path& cg) {
  const Room room = RoomShapes();
  QImage img = NewImage(kFramedW, kFramedH, Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  VerticalGradient(p, QRectF(0, 0, kFramedW, 300),
                   {{0, QColor(214, 198, 168)}, {1, QColor(188, 168, 136)}});
  // Floor boards.
  VerticalGradient(p, QRectF(0, 300, kFramedW, kFramedH - 300),
                   {{0, QColor(128, 92, 62)}, {1, QColor(86, 60, 40)}});
  p.setPen(QPen(QColor(70, 48, 32), 1));
  for (int y = 316; y < kFramedH; y += 20) p.drawLine(0, y, kFramedW, y);
  p.fillRect(QRectF(0, 292, kFramedW, 8), QColor(110, 78, 52));
  // Window onto the night.
  p.save();
  // Keeps stars and moon inside the window. The restore below drops the clip before the frame is
  // drawn, since half of its 8-pixel pen lies outside this rectangle.
  p.setClipPath(room.window);
  VerticalGradient(p, QRectF(36, 40, 180, 170), {{0, QColor(8, 12, 40)}, {1, QColor(40, 50, 110)}});
  Stars(p, QRectF(36, 40, 180, 170), 70, 21);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 246, 200));
  p.drawEllipse(QPointF(170, 80), 16, 16);
  p.setBrush(QColor(14, 20, 56));
  // A disc in a night-sky colour, shifted right and up, covers most of the moon and leaves a
  // crescent.
  p.drawEllipse(QPointF(178, 74), 15, 15);
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(107, 74, 48), 8));
  p.drawRect(QRectF(36, 40, 180, 170));
  p.setPen(QPen(QColor(107, 74, 48), 5));
  p.drawLine(QPointF(126, 40), QPointF(126, 210));
  p.drawLine(QPointF(36, 125), QPointF(216, 125));
  // The star chart on the wall.
  p.setPen(QPen(QColor(200, 170, 100), 3));
  p.setBrush(QColor(22, 30, 72));
  p.drawPath(room.chart);
  p.save();
  // The stars are scattered over the chart's bounding square, 264 to 376 by 56 to 168; the clip
  // removes those in its corners.
  p.setClipPath(room.chart);
  Stars(p, QRectF(264, 56, 112, 112), 40, 5);
  p.setPen(QPen(QColor(160, 190, 255), 1.2));
  const std::array<QPointF, 7> dipper{
      {{290, 92}, {306, 98}, {320, 104}, {334, 110}, {338, 128}, {358, 132}, {356, 112}}};
  for (std::size_t i = 0; i + 1 < dipper.size(); ++i) p.drawLine(dipper[i], dipper[i + 1]);
  // The loop joins the seven points in order; this extra line closes the bowl.
  p.drawLine(dipper[6], dipper[3]);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 250, 220));
  for (const QPointF& s : dipper) p.drawEllipse(s, 2.2, 2.2);
  p.restore();
  Caption(p, QPointF(320, 186), U("星図"), Gothic(14), QColor(70, 50, 30), QColor(230, 220, 196),
          true);
  // The table.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(96, 64, 42));
  p.drawRect(QRectF(74, 278, 12, 100));
  p.drawRect(QRectF(414, 278, 12, 100));
  p.setBrush(QColor(128, 86, 54));
  // The table top starts at y = 262, the level on which the book's lower edge and the telescope's
  // feet rest. Moving it means moving those shapes in RoomShapes and the legs drawn below.
  p.drawRoundedRect(QRectF(56, 262, 388, 18), 4, 4);
  // The book.
  p.setBrush(QColor(176, 58, 58));
  p.drawPath(room.book);
  p.setBrush(QColor(244, 236, 214));
  p.drawRect(QRectF(108, 256, 78, 4));
  p.setBrush(QColor(230, 200, 110));
  p.drawRect(QRectF(122, 242, 40, 8));
  // The telescope.
  p.setBrush(QColor(70, 70, 84));
  QPainterPath legs;
  for (const double foot : {344.0, 388.0, 428.0}) {
    legs.moveTo(388, 200);
    legs.lineTo(foot, 262);
  }
  p.fillPath(Thick(legs, 5), QColor(60, 60, 72));
  p.save();
  // Same centre and angle as the tube in RoomShapes; the two must change together to keep the
  // clickable region on the drawn telescope.
  p.translate(388, 186);
  p.rotate(-28);
  QLinearGradient metal(0, -12, 0, 12);
  metal.setColorAt(0, QColor(250, 250, 255));
  metal.setColorAt(0.5, QColor(200, 206, 222));
  metal.setColorAt(1, QColor(130, 136, 156));
  p.setBrush(metal);
  p.drawRoundedRect(QRectF(-66, -12, 132, 24), 6, 6);
  p.setBrush(QColor(60, 64, 90));
  p.drawRect(QRectF(-40, -12, 6, 24));
  p.drawRect(QRectF(50, -13, 10, 26));
  p.restore();
  // The sleeping cat.
  p.fillPath(room.cat, QColor(227, 155, 74));
  p.setPen(QPen(QColor(180, 108, 40), 3, Qt::SolidLine, Qt::RoundCap));
  for (const double x : {258.0, 272.0, 286.0}) p.drawLine(QPointF(x, 236), QPointF(x - 3, 248));
  p.setPen(QPen(QColor(90, 60, 30), 1.5, Qt::SolidLine, Qt::RoundCap));
  // From 200 degrees through another 140 is the lower part of the ellipse, so each eye is a closed
  // lid curving downwards.
  p.drawArc(QRectF(222, 238, 8, 5), 200 * 16, 140 * 16);
  p.drawArc(QRectF(234, 238, 8, 5), 200 * 16, 140 * 16);
  p.setPen(QPen(QColor(227, 155, 74), 7, Qt::SolidLine, Qt::RoundCap));
  // Without this the tail's open curve would be filled with the grey that the restore above
  // brought back.
  p.setBrush(Qt::NoBrush);
  QPainterPath tail;
  tail.moveTo(300, 254);
  tail.cubicTo(322, 256, 326, 240, 312, 236);
  // The tail is drawn here and is not part of room.cat, so the map does not cover it.
  p.drawPath(tail);
  Caption(p, QPointF(300, 210), U("z z z"), Gothic(12), QColor(90, 70, 60), QColor(220, 206, 180),
          false);
  p.end();
  WriteBmp24(P(cg, "_CG02.BMP"), img);

  // The map, in canvas coordinates: the picture sits at (8, 8). Each object is one of the
  // 16 exact colours; everything else is black, which picks nothing.
  QImage map = NewImage(640, 480, Qt::black);
  // Antialiasing stays off for the map. Blended edge pixels would be matched to the nearest table
  // colour, which could be another object's number.
  QPainter m(&map);
  // Shifts the shapes to where the framed picture sits, so the window's corner at (36, 40) lands
  // on (44, 48).
  m.translate(kFrameX, kFrameY);
  m.setPen(Qt::NoPen);
  m.fillPath(room.window, QColor(0, 0, 255));     // 1
  m.fillPath(room.telescope, QColor(255, 0, 0));  // 2
  m.fillPath(room.book, QColor(0, 255, 0));       // 4
  m.fillPath(room.chart, QColor(0, 255, 255));    // 5
  m.fillPath(room.cat, QColor(255, 255, 0));      // 14
  m.end();
  // The position in this table is the number stored in each pixel: blue is entry 1, yellow entry
  // 14. A table collected from the picture would number colours by first appearance, so the order
  // here must stay fixed.
  const QList<QRgb> col16 = {
      qRgb(0, 0, 0),       qRgb(0, 0, 255),   qRgb(255, 0, 0),   qRgb(255, 0, 255),
      qRgb(0, 255, 0),     qRgb(0, 255, 255), qRgb(128, 128, 0), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(0, 0, 128),   qRgb(128, 0, 0),   qRgb(128, 0, 128),
      qRgb(0, 128, 0),     qRgb(0, 128, 128), qRgb(255, 255, 0), qRgb(255, 255, 255)};
  WriteBmpIndexed(P(cg, "MAP02.BMP"), map, col16, 4);
}

// Paints the sky for Hilltop and MeteorShower: gradient, a diagonal glow, scattered stars, then
// small dots thickening the same diagonal. It leaves the painter's pen and brush changed, so
// callers must set their own afterwards.
void NightSky(QPainter& p, const QRectF& r, std::uint32_t seed) {
  VerticalGradient(p, r,
                   {{0, QColor(3, 6, 26)},
                    {0.6, QColor(13, 26, 69)},
                    {0.85, QColor(43, 53, 115)},
                    {1, QColor(64, 64, 122)}});
  for (int i = 0; i < 12; ++i) {
    // Runs from 0 to 1 along the diagonal. On a 640 x 480 sky the glows go from (30, 360) to (610,
    // 40).
    const double t = i / 11.0;
    Glow(p,
         QPointF(r.left() + 30 + t * (r.width() - 60), r.bottom() - 120 - t * (r.height() - 160)),
         60, QColor(170, 180, 255, 22));
  }
  // One star per 600 square pixels keeps the density equal across sizes: 512 for 640 x 480, 383
  // for 496 x 464.
  Stars(p, r, static_cast<int>(r.width() * r.height() / 600), seed);
  // A different seed from the one given to Stars, so the band does not replay its sequence.
  Lcg rng(seed + 1);
  for (int i = 0; i < 220; ++i) {  // the denser band of the galaxy
    const double t = rng.Unit();
    const QPointF at(r.left() + 30 + t * (r.width() - 60) + rng.Range(-40, 40),
                     r.bottom() - 120 - t * (r.height() - 160) + rng.Range(-30, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 226, 255, 150));
    p.drawEllipse(at, 0.7, 0.7);
  }
}

// The hilltop under the stars, two friends and a telescope: framed, and on the bare canvas.
void Hilltop(const fs::path& cg, const char* name, int w, int h) {
  QImage img = NewImage(w, h, Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  NightSky(p, QRectF(0, 0, w, h), 31);
  // Zero for the framed width and 72 for 640. There is no vertical shift, so the figures keep
  // their height in both pictures.
  const double dx = (w - kFramedW) / 2.0;  // the figures stay in the middle
  Sparkle(p, QPointF(dx + 380, 70), 8, QColor(255, 250, 230));
  Sparkle(p, QPointF(dx + 90, 50), 6, QColor(220, 230, 255));
  const QColor ink(6, 9, 18);
  QPainterPath hill;
  hill.moveTo(0, h);
  hill.lineTo(0, 330);
  // A quadratic curve gets halfway to its control point, so the crest's middle is at (330 + 2 *
  // 270 + 342) / 4 = 303. The figures and the tripod's feet end between 300 and 304 to meet it.
  hill.quadTo(w / 2.0, 270, w, 342);
  hill.lineTo(w, h);
  hill.closeSubpath();
  p.fillPath(hill, ink);
  // Comes after the hill, which is drawn in full-width coordinates and must not shift.
  p.translate(dx, 0);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // The second value raises a whole figure, so the right-hand one stands 3 pixels higher.
  for (const auto& [x, lift] : std::array<std::array<double, 2>, 2>{{{214, 0}, {252, 3}}}) {
    p.drawEllipse(QPointF(x, 266 - lift), 9, 10);
    p.drawRoundedRect(QRectF(x - 12, 274 - lift, 24, 30), 9, 9);
  }
  QPainterPath legs;
  legs.moveTo(318, 262);
  legs.lineTo(304, 300);
  legs.moveTo(318, 262);
  legs.lineTo(332, 300);
  p.fillPath(Thick(legs, 3), ink);
  // Adds to the shift above, putting the origin at the top of the tripod so the tube turns about
  // that point. Nothing is drawn afterwards, so the transform is not undone.
  p.translate(318, 256);
  p.rotate(-40);
  p.drawRoundedRect(QRectF(-28, -6, 56, 12), 3, 3);
  p.end();
  WriteBmp24(P(cg, name), img);
}

// A wide bare picture, shorter than the canvas: the meteor shower.
void MeteorShower(const fs::path& cg) {
  QImage img = NewImage(640, 368, Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  NightSky(p, QRectF(0, 0, 640, 368), 41);
  Lcg rng(43);
  const QPointF radiant(560, 40);
  for (int i = 0; i < 14; ++i) {
    // With y pointing down, angles from 1.9 to 3.0 radians all lead down and to the left of the
    // radiant. The three draws are separate statements, which fixes their order; adding or
    // swapping one changes the meteors that follow.
    const double angle = rng.Range(1.9, 3.0);
    const double start = rng.Range(60, 260);
    const double len = rng.Range(40, 110);
    const QPointF dir(std::cos(angle), std::sin(angle));
    const QPointF a = radiant + dir * start;
    const QPointF b = radiant + dir * (start + len);
    QLinearGradient g(a, b);
    g.setColorAt(0, QColor(255, 255, 255, 0));
    // The colour grows from clear at a to nearly opaque at b, the end farther from the radiant, so
    // the bright head leads.
    g.setColorAt(1, QColor(255, 250, 220, 230));
    p.setPen(QPen(QBrush(g), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    Glow(p, b, 5, QColor(255, 255, 230, 200));
  }
  QPainterPath hill;
  hill.moveTo(0, 368);
  hill.lineTo(0, 330);
  hill.quadTo(300, 290, 640, 340);
  hill.lineTo(640, 368);
  hill.closeSubpath();
  // Filled after the meteors so that it hides low ends: a streak of full length, 370, at angle 1.9
  // would end near y = 390, below the picture.
  p.fillPath(hill, QColor(6, 9, 18));
  p.end();
  WriteBmp24(P(cg, "CG04.BMP"), img);
}

// The ending card, in 8-bit colour: flat bands of a dawn sky and unsmoothed text.
void Ending(const fs::path& cg) {
  QImage img = NewImage(640, 480, Qt::black);
  QPainter p(&img);
  const QColor top(26, 35, 87), mid(168, 102, 140), low(242, 184, 128);
  // 120 bands of 4 rows fill the 480 rows exactly. Bands, sun, ground, stars and text make at most
  // 124 colours, well within the 256 the palette allows.
  for (int band = 0; band < 120; ++band) {
    const double t = band / 119.0;
    const QColor& a = t < 0.6 ? top : mid;
    const QColor& b = t < 0.6 ? mid : low;
    // Restarts at 0 for the second pair of colours, so both halves meet at mid without a jump.
    // Band 60 has t = 0.504 and u = 0.84, giving red 26 + 142 * 0.84, cut to 145.
    const double u = t < 0.6 ? t / 0.6 : (t - 0.6) / 0.4;
    p.fillRect(QRect(0, band * 4, 640, 4),
               QColor(static_cast<int>(a.red() + (b.red() - a.red()) * u),
                      static_cast<int>(a.green() + (b.green() - a.green()) * u),
                      static_cast<int>(a.blue() + (b.blue() - a.blue()) * u)));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 226, 160));
  p.drawEllipse(QPointF(320, 400), 56, 56);
  p.setBrush(QColor(30, 26, 48));
  // The ground hides the sun from y = 396 down, leaving the part between 344 and 396 visible.
  p.drawRect(QRect(0, 396, 640, 84));
  Lcg rng(7);
  p.setBrush(QColor(236, 238, 255));
  for (int i = 0; i < 60; ++i) p.drawRect(QRect(rng.Next() % 640, rng.Next() % 160, 1, 1));
  QFont big = Gothic(64);
  // Smoothed letters would blend with each band behind them and add many shades to the palette;
  // the painter's own antialiasing is left off too.
  big.setStyleStrategy(QFont::NoAntialias);
  QFont small = Gothic(22);
  small.setStyleStrategy(QFont::NoAntialias);
  QFont tiny = Gothic(14, false);
  tiny.setStyleStrategy(QFont::NoAntialias);
  p.setPen(QColor(255, 250, 236));
  p.setFont(big);
  p.drawText(QRect(0, 120, 640, 80), Qt::AlignCenter, U("おしまい"));
  p.setFont(small);
  p.drawText(QRect(0, 210, 640, 30), Qt::AlignCenter, U("あそんでくれて、ありがとう。"));
  p.setFont(tiny);
  p.drawText(QRect(0, 250, 640, 20), Qt::AlignCenter, U("tamrik デモ「星見の丘」"));
  p.end();
  // The table is taken from this very picture, so each pixel finds its exact colour. PaletteOf
  // throws if a change to the drawing pushes it past 256.
  WriteBmpIndexed(P(cg, "END.BMP"), img, PaletteOf(img, 256), 8);
}

// Six 256 x 192 frames: a shooting star crossing the telescope's round field.
void TelescopeStrip(const fs::path& cg) {
  // The height is 6 * 192, with the frames stacked from top to bottom.
  QImage strip = NewImage(256, 1152, Qt::black);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  for (int f = 0; f < 6; ++f) {
    // Saving per frame undoes the shift and the clip; otherwise each translate would add to the
    // last.
    p.save();
    p.translate(0, 192 * f);
    p.fillRect(QRect(0, 0, 256, 192), QColor(12, 12, 18));
    QPainterPath field;
    field.addEllipse(QPointF(128, 96), 88, 88);
    p.setClipPath(field);
    QRadialGradient sky(QPointF(128, 96), 88);
    sky.setColorAt(0, QColor(30, 44, 110));
    sky.setColorAt(1, QColor(8, 12, 40));
    p.fillRect(QRect(0, 0, 256, 192), sky);
    // The same seed in each frame keeps the background stars still while the shooting star moves.
    Stars(p, QRectF(40, 8, 176, 176), 90, 61);
    // Goes from 0 to 1 over the six frames, moving the head from (84, 52) to (194, 136), inside
    // the round field throughout. The first tail begins at (28, 8), outside it, and is cut by the
    // clip.
    const double t = f / 5.0;
    const QPointF head(84 + 110 * t, 52 + 84 * t);
    const QPointF tail = head - QPointF(56, 44);
    QLinearGradient g(tail, head);
    g.setColorAt(0, QColor(255, 255, 255, 0));
    g.setColorAt(1, QColor(255, 248, 210, 255));
    p.setPen(QPen(QBrush(g), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tail, head);
    // The radius alternates between 9 and 11, so the head flickers.
    Glow(p, head, 9 + 2 * (f % 2), QColor(255, 250, 220, 230));
    // The ring's pen straddles the field's edge, so with the clip still on its outer half would be
    // lost.
    p.setClipping(false);
    p.setPen(QPen(QColor(200, 170, 100), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(128, 96), 88, 88);
    p.restore();
  }
  p.end();
  WriteBmp24(P(cg, "BA01.BMP"), strip);
}

}  // namespace

// Each call paints and saves its own picture, so their order does not matter. The folder must
// already exist, and an exception from one stops the rest, leaving the files written so far.
void WriteScenePictures(const fs::path& cg) {
  Title(cg);
  Dusk(cg);
  ClubRoom(cg);
  Hilltop(cg, "_CG03.BMP", kFramedW, kFramedH);
  Hilltop(cg, "SKY.BMP", 640, 480);
  MeteorShower(cg);
  Ending(cg);
  TelescopeStrip(cg);
}

}  // namespace demo
