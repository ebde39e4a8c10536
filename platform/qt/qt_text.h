// Canvas text with QPainter on the surface's own pixels, and Shift-JIS conversion.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include "engine/platform/platform.h"

namespace tamrik::qt {

class QtTextCodec final : public TextCodec {
 public:
  std::string SjisToUtf8(std::string_view sjis) override;
  std::optional<std::string> Utf8ToSjis(std::string_view utf8) override;
};

// Decodes game text for drawing: the single byte 0x5C is the yen sign.
QString DecodeGameText(std::string_view sjis);

class QtTextRenderer final : public TextRenderer {
 public:
  void TextOut(Surface& surface, int x, int y, std::string_view sjis) override;
  int TextWidth(const Font& font, std::string_view sjis) override;

  // The Qt font for a canvas font: IPAGothic (proportional: IPAPGothic) at the pixel height.
  static QFont ToQFont(const Font& font);
};

}  // namespace tamrik::qt
