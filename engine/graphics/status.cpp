/*
 * Paints the status column into BMP from script variables. SetStatusVars stores indexes, not
 * values, and DrawStatus looks the values up at each call, so a repaint shows the variables as
 * they then stand. The text and gauge helpers share BMP's one font and brush, which makes the
 * order of setting and drawing matter.
 */
#include "engine/graphics/status.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/script/image.h"
#include "engine/script/stores.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

constexpr Color kTrough = Rgb(165, 206, 231);
constexpr int kGaugeLeft = 514;
constexpr int kGaugeWidth = 100;
constexpr int kGaugeHeight = 16;

// Day-of-week names, Sunday first.
constexpr std::array<std::string_view, 7> dayname = {"日", "月", "火", "水", "木", "金", "土"};

// The value shown in place i of the column.
int Value(Engine& e, int i) {
  return Work(e, e.gfx.stsvar[i]);
}

// A string already as long as width comes back whole, so a large number runs further right instead
// of losing digits.
std::string PadLeft(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

void Text(Engine& e, int x, int y, std::string_view sjis) {
  e.platform.text->TextOut(e.gfx.BMP, x, y, sjis);
}

// Text that cannot be converted is left out without an error.
void TextUtf8(Engine& e, int x, int y, std::string_view utf8) {
  if (auto sjis = e.platform.codec->Utf8ToSjis(utf8)) Text(e, x, y, *sjis);
}

}  // namespace

void DrawGauge(Engine& e, int y, int v, int full, Color colour, bool percent) {
  Surface& bmp = e.gfx.BMP;
  bmp.brush_color = kTrough;
  bmp.FillRect({kGaugeLeft, y, kGaugeLeft + kGaugeWidth, y + kGaugeHeight});
  if (v < 0) {
    colour = kRed;
    v = -v;
  }
  if (v > full) v = full;
  // One number serves as both bar length and percentage because the gauge is 100 pixels wide: 500
  // of 1000 gives 50050 / 1000 = 50. full must not be zero.
  const int n = (v * 100 + 50) / full;
  bmp.brush_color = colour;
  bmp.FillRect({kGaugeLeft, y, kGaugeLeft + n, y + kGaugeHeight});
  if (percent) {
    // The height stays 12 on return, so a caller must set it again before drawing larger text;
    // DrawStatus draws mcr[1] ahead of the percentage gauges.
    bmp.font.height = 12;
    bmp.brush_color = kWhite;
    Text(e, 592, y - 12, PadLeft(std::to_string(n), 3) + "%");
  }
  bmp.brush_color = kWhite;
}

void SetStatusVars(Engine& e) {
  for (auto& v : e.gfx.stsvar) v = FetchWord(e);
}

void DrawStatus(Engine& e) {
  Font& font = e.gfx.BMP.font;
  // Both are put back at the end. Until the date sets black, the names and percentages use the
  // colour the font had on entry.
  const int saved_height = font.height;
  const Color saved_color = font.color;
  const auto& mcr = e.script.mcr;

  font.height = 24;
  Text(e, 512, 26, mcr[0]);
  DrawGauge(e, 76, Value(e, 0), 1000, kBlue, false);
  DrawGauge(e, 111, Value(e, 1), 1000, kBlue, false);
  // The mode picks places 2 to 4 or 9 and 10; the date and money, places 5 to 8, are drawn in
  // both.
  if (e.gfx.stsmode) {
    Text(e, 512, 224, mcr[1]);
    DrawGauge(e, 147, Value(e, 2), 150, kYellow, false);
    DrawGauge(e, 183, Value(e, 3), 1000, kBlue, true);
    DrawGauge(e, 270, Value(e, 4), 1000, kBlue, true);
  } else {
    Text(e, 512, 162, mcr[1]);
    DrawGauge(e, 213, Value(e, 9), 1000, kBlue, false);
    DrawGauge(e, 248, Value(e, 10), 1000, kBlue, false);
  }

  // The date: month/day(weekday), the weekday in red on Sunday and blue on Saturday.
  const std::string month = PadLeft(std::to_string(Value(e, 5)), 2);
  const std::string day = PadLeft(std::to_string(Value(e, 6)), 2);
  font.height = 20;
  font.color = kBlack;
  Text(e, 516, 300, month + "/" + day + "(");
  const int weekday = Value(e, 7);
  if (weekday == 0) font.color = kRed;
  if (weekday == 6) font.color = kBlue;
  font.height = 16;
  // A weekday outside the week shows no name.
  if (weekday >= 0 && weekday < static_cast<int>(dayname.size())) {
    TextUtf8(e, 582, 302, dayname[weekday]);
  }
  font.height = 20;
  font.color = kBlack;
  Text(e, 598, 300, ")");

  // Money, in hundreds of yen, after the yen sign (byte 0x5C in the game's fonts).
  const int money = Value(e, 8);
  // The zeros are added as text, so a large value cannot overflow: 125 becomes "12500". Zero and
  // negative amounts show as "0".
  const std::string amount = money < 1 ? "0" : std::to_string(money) + "00";
  font.height = 20;
  Text(e, 516, 336, "\x5C" + PadLeft(amount, 8));

  font.color = saved_color;
  font.height = saved_height;
}

void DrawStatusScreen(Engine& e) {
  DrawStatus(e);
  e.gfx.IMG.Draw(0, 0, e.gfx.BMP);
}

}  // namespace tamrik
