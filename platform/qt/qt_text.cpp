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

QFont QtTextRenderer::ToQFont(const Font& font) {
  QFont f(font.face == FontFace::ProportionalGothic ? "IPAPGothic" : "IPAGothic");
  f.setPixelSize(std::max(1, font.height));
  f.setBold(font.bold);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

int QtTextRenderer::TextWidth(const Font& font, std::string_view sjis) {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(DecodeGameText(sjis));
}

void QtTextRenderer::TextOut(Surface& surface, int x, int y, std::string_view sjis) {
  if (surface.IsEmpty() || sjis.empty()) return;
  const QString text = DecodeGameText(sjis);
  const QFont qfont = ToQFont(surface.font);
  const QFontMetrics metrics(qfont);
  const int height = std::max(1, surface.font.height);
  const int width = metrics.horizontalAdvance(text);
  // The cell is exactly the font height; the baseline sits where the ascent falls in it.
  const int baseline = metrics.ascent() * height / std::max(1, metrics.ascent() + metrics.descent());
  QImage image(reinterpret_cast<uchar*>(surface.Data()), surface.Width(), surface.Height(),
               surface.Width() * 4, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(QRect(x, y, width, height), QColor::fromRgb(surface.brush_color));
  painter.setFont(qfont);
  painter.setPen(QColor::fromRgb(surface.font.color));
  painter.drawText(QPoint(x, y + baseline), text);
}

}  // namespace tamrik::qt
