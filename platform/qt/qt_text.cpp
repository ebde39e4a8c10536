#include "platform/qt/qt_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QStringEncoder>

#include "engine/text/text_cells.h"

namespace tamrik::qt {

namespace {

// The text of Shift-JIS bytes; unset when a byte does not decode.
std::optional<QString> Decoded(std::string_view sjis) {
  QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
  QString text = decoder.decode(QByteArrayView(sjis.data(), static_cast<qsizetype>(sjis.size())));
  if (decoder.hasError()) return std::nullopt;
  return text;
}

}  // namespace

std::string QtTextCodec::SjisToUtf8(std::string_view sjis) {
  if (const auto text = Decoded(sjis)) return text->toStdString();
  // Qt marks a byte it cannot decode with U+001A and drops a lead byte at the end; the
  // engine shows U+FFFD for each, as the browser's decoder does. Character by character:
  std::string out;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<std::uint8_t>(sjis[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    std::size_t length = lead && i + 1 < sjis.size() ? 2 : 1;
    if (const auto c = Decoded(sjis.substr(i, length))) {
      out += c->toStdString();
    } else {
      out += "\uFFFD";
      // An ASCII byte after a lead byte is a character of its own.
      if (length == 2 && static_cast<std::uint8_t>(sjis[i + 1]) < 0x80) length = 1;
    }
    i += length;
  }
  return out;
}

std::optional<std::string> QtTextCodec::Utf8ToSjis(std::string_view utf8) {
  QStringEncoder encoder("Shift_JIS");
  const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

namespace {

// A run's text: the yen sign, or its bytes decoded (runs hold no other byte 0x5C).
QString RunText(const TextRun& run) {
  if (run.yen) return QString(QChar(0x00A5));
  QStringDecoder decoder("Shift_JIS");
  return decoder.decode(QByteArrayView(run.sjis.data(), static_cast<qsizetype>(run.sjis.size())));
}

// Advances as Qt lays out text in the font.
class QtGlyphMeasure final : public GlyphMeasure {
 public:
  explicit QtGlyphMeasure(const Font& font) : metrics_(QtTextRenderer::ToQFont(font)) {}
  int HalfWidth(const Font&) override { return metrics_.horizontalAdvance(QLatin1Char('0')); }
  int Advance(const Font&, const TextRun& run) override {
    return metrics_.horizontalAdvance(RunText(run));
  }

 private:
  QFontMetrics metrics_;
};

TextCells CellsOf(const Font& font, std::string_view sjis) {
  QtGlyphMeasure measure(font);
  return LayOutTextCells(font, sjis, measure);
}

}  // namespace

TextLayout LayOutGameText(const Font& font, std::string_view sjis) {
  const QFont qfont = QtTextRenderer::ToQFont(font);
  QFont condensed = qfont;
  condensed.setStretch(50);
  const TextCells cells = CellsOf(font, sjis);
  TextLayout layout;
  layout.width = cells.width;
  for (const TextRun& run : cells.runs) {
    QString text = RunText(run);
    if (text.isEmpty()) continue;
    layout.runs.push_back({std::move(text), run.condensed ? condensed : qfont, run.x});
  }
  return layout;
}

QFont QtTextRenderer::ToQFont(const Font& font) {
  QFont f(font.face == FontFace::ProportionalGothic ? "IPAPGothic" : "IPAGothic");
  f.setPixelSize(std::max(1, font.height));
  f.setBold(font.bold);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

int QtTextRenderer::TextWidth(const Font& font, std::string_view sjis) {
  return CellsOf(font, sjis).width;
}

const GlyphMask& QtTextRenderer::Render(const Font& font, std::string_view sjis) {
  if (const GlyphMask* known = cache_.Find(font, sjis)) return *known;

  const TextLayout layout = LayOutGameText(font, sjis);
  const QFontMetrics metrics(ToQFont(font));
  const int height = std::max(1, font.height);
  // The cell is exactly the font height; the baseline sits where the ascent falls in it.
  const int baseline =
      metrics.ascent() * height / std::max(1, metrics.ascent() + metrics.descent());
  // Rendered with room around the cell, then cropped to the pixels the glyphs set.
  QRect room = QRect(0, 0, std::max(1, layout.width), height)
                   .adjusted(-height, -height, height, height);
  for (const TextLayout::Run& run : layout.runs) {
    room |= QFontMetrics(run.font)
                .boundingRect(run.text)
                .translated(run.x, baseline)
                .adjusted(-2, -2, 2, 2);
  }
  QImage image(room.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    painter.setPen(Qt::white);
    for (const TextLayout::Run& run : layout.runs) {
      painter.setFont(run.font);
      painter.drawText(QPoint(run.x - room.left(), baseline - room.top()), run.text);
    }
  }
  std::vector<std::uint8_t> set(static_cast<std::size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) set[y * image.width() + x] = (row[x] & 0xFFFFFF) != 0;
  }
  GlyphMask g = CropGlyphs(set, image.width(), image.height(), -room.left(), -room.top(), layout.width);
  return cache_.Keep(std::move(g));
}

void QtTextRenderer::TextOut(Surface& surface, int x, int y, std::string_view sjis) {
  if (surface.IsEmpty() || sjis.empty()) return;
  DrawGlyphs(surface, x, y, Render(surface.font, sjis));
}

}  // namespace tamrik::qt
