#include "platform/qt/qt_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QStringEncoder>

#include "engine/platform/sjis.h"

namespace tamrik::qt {

std::string QtTextCodec::SjisToUtf8(std::string_view sjis) {
  QStringDecoder decoder("Shift_JIS");
  const QString text = decoder.decode(QByteArrayView(sjis.data(), static_cast<qsizetype>(sjis.size())));
  return text.toStdString();
}

std::optional<std::string> QtTextCodec::Utf8ToSjis(std::string_view utf8) {
  QStringEncoder encoder("Shift_JIS");
  const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

QString DecodeGameText(std::string_view sjis) {
  QString out;
  QStringDecoder decoder("Shift_JIS");
  const auto flush = [&](std::size_t from, std::size_t to) {
    if (to > from) {
      out += decoder.decode(QByteArrayView(sjis.data() + from, static_cast<qsizetype>(to - from)));
    }
  };
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < sjis.size()) {
    const auto b = static_cast<std::uint8_t>(sjis[i]);
    if (IsLeadByte(b)) {
      i += 2;
    } else if (b == 0x5C) {
      flush(start, i);
      out += QChar(0x00A5);
      start = ++i;
    } else {
      ++i;
    }
  }
  flush(start, std::min(i, sjis.size()));
  return out;
}

TextLayout LayOutGameText(const Font& font, std::string_view sjis) {
  TextLayout layout;
  const QFont qfont = QtTextRenderer::ToQFont(font);
  const QFontMetrics metrics(qfont);
  const auto add = [&](QString text, const QFont& f, int advance) {
    if (text.isEmpty()) return;
    layout.runs.push_back({std::move(text), f, layout.width});
    layout.width += advance;
  };
  if (font.face != FontFace::Gothic) {
    QString text = DecodeGameText(sjis);
    const int advance = metrics.horizontalAdvance(text);
    add(std::move(text), qfont, advance);
    return layout;
  }
  QFont condensed = qfont;
  condensed.setStretch(50);
  const int half = metrics.horizontalAdvance(QLatin1Char('0'));
  std::size_t start = 0;
  const auto flush = [&](std::size_t end) {
    QString text = DecodeGameText(sjis.substr(start, end - start));
    const int advance = metrics.horizontalAdvance(text);
    add(std::move(text), qfont, advance);
  };
  for (std::size_t i = 0; i < sjis.size();) {
    if (IsLeadByte(static_cast<std::uint8_t>(sjis[i]))) {
      i += 2;
    } else if (sjis[i] == 0x5C) {
      flush(i);
      add(QString(QChar(0x00A5)), condensed, half);
      start = ++i;
    } else {
      ++i;
    }
  }
  flush(sjis.size());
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
  return LayOutGameText(font, sjis).width;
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
