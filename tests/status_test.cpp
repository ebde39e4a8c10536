/*
 * Draws the status column into the BMP canvas and checks gauge pixels and texts separately.
 * RecordingText stands in for the platform's renderer and keeps each text with its position, font
 * and brush, so the pixels left to check are the gauges' own. The column finds its values
 * indirectly: stsvar holds indexes into script.work, which the fixture points at entries 20 to 30.
 * One test goes back to real text drawing, and the last reaches the column through scenario
 * instructions and a tick.
 */
#include "engine/graphics/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/image.h"
#include "support/engine_test.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;

// Fills the part of a gauge that the bar does not cover.
constexpr Color kTroughColour = Rgb(165, 206, 231);

// Keeps the low 24 bits, the form in which Pixel's results are compared.
std::int64_t Rgb24(Color c) {
  return c & 0xFFFFFF;
}

// Records every text drawn instead of drawing it.
class RecordingText final : public TextRenderer {
 public:
  // Font and brush are copied at the time of the call, because the canvas changes them between one
  // text and the next.
  struct Call {
    int x, y;
    std::string text;  // Shift-JIS
    Font font;
    Color brush;
  };
  void TextOut(Surface& s, int x, int y, std::string_view sjis) override {
    calls.push_back({x, y, std::string(sjis), s.font, s.brush_color});
  }
  // Eight pixels for each Shift-JIS byte, whatever the font.
  int TextWidth(const Font&, std::string_view sjis) override {
    return static_cast<int>(sjis.size()) * 8;
  }
  std::vector<Call> calls;
};

class Status : public test::EngineTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function; the wrapper stops this
    // one too, before it uses h_.
    ASSERT_NO_FATAL_FAILURE(EngineTest::SetUp());
    h_->platform.text = &text_;
    // Place i of the column shows work[20 + i].
    for (int i = 0; i < 11; ++i) e().gfx.stsvar[i] = static_cast<std::uint16_t>(20 + i);
  }
  // Returns a reference, so tests can both set and read the value behind a place in the column.
  std::int16_t& Value(int i) { return e().script.work[20 + i]; }
  std::string Sjis(const char* utf8) { return *h_->codec.Utf8ToSjis(utf8); }
  // Finds the first text drawn exactly at this point, or null. The pointer is good only until
  // calls is cleared or grows, so tests look it up again after each draw.
  const RecordingText::Call* TextAt(int x, int y) {
    for (const auto& c : text_.calls) {
      if (c.x == x && c.y == y) return &c;
    }
    return nullptr;
  }

  RecordingText text_;
};

// The bar is |v| * 100 / full, cut to a whole number and held at 100: 1 of 1000 gives 0, and 2000
// of 1000 gives 100. A negative value keeps its length but turns red.
TEST_F(Status, GaugeBarsArePercentagesOfTheFullValue) {
  const struct {
    int v, full;
    Color colour;
    int bar;
    Color bar_colour;
    const char* percent;
  } cases[] = {
      {500, 1000, kBlue, 50, kBlue, " 50%"},   {-300, 1000, kBlue, 30, kRed, " 30%"},
      {2000, 1000, kBlue, 100, kBlue, "100%"}, {75, 150, kYellow, 50, kYellow, " 50%"},
      {1, 1000, kBlue, 0, kBlue, "  0%"},      {-32768, 1000, kBlue, 100, kRed, "100%"},
  };
  Surface& bmp = e().gfx.BMP;
  for (const auto& c : cases) {
    text_.calls.clear();
    bmp.Fill(kBlack);
    DrawGauge(e(), 100, c.v, c.full, c.colour, true);
    EXPECT_EQ(bmp.Pixel(513, 100), 0);
    if (c.bar > 0) {
      EXPECT_EQ(bmp.Pixel(514, 100), Rgb24(c.bar_colour)) << c.v;
      // The bar starts at x 514, so 50 percent ends at column 563 and the trough begins at 564.
      EXPECT_EQ(bmp.Pixel(514 + c.bar - 1, 115), Rgb24(c.bar_colour)) << c.v;
    }
    if (c.bar < 100) {
      EXPECT_EQ(bmp.Pixel(514 + c.bar, 100), Rgb24(kTroughColour)) << c.v;
    }
    EXPECT_EQ(bmp.Pixel(613, 116), 0);  // 16 rows high
    EXPECT_EQ(bmp.Pixel(614, 100), 0);  // 100 columns wide
    ASSERT_EQ(text_.calls.size(), 1u);
    EXPECT_EQ(text_.calls[0].text, c.percent);
    EXPECT_EQ(text_.calls[0].x, 592);
    // The percentage sits 12 pixels above the gauge, one line of its 12-pixel font.
    EXPECT_EQ(text_.calls[0].y, 88);
    EXPECT_EQ(text_.calls[0].font.height, 12);
    EXPECT_EQ(text_.calls[0].brush, kWhite);
    EXPECT_EQ(bmp.brush_color, kWhite);
  }
  DrawGauge(e(), 100, 500, 1000, kBlue, false);
  EXPECT_EQ(text_.calls.size(), 1u);  // no percentage asked
}

// The amount is the value times 100, right-aligned in eight places, and a negative one shows as 0.
// 32767 gives 3276700, which no longer fits 16 bits. Weekdays outside 0 to 6 draw no name, but the
// closing bracket stays.
TEST_F(Status, DateWeekdayAndMoneyTexts) {
  const struct {
    int month, day, weekday, money;
    const char* date;
    const char* weekday_name;  // UTF-8; "" for none
    Color weekday_colour;
    const char* money_text;
  } cases[] = {
      {4, 1, 0, 0, " 4/ 1(", "日", kRed, "\x5C       0"},
      {12, 25, 6, 123, "12/25(", "土", kBlue, "\x5C   12300"},
      {1, 10, 3, -5, " 1/10(", "水", kBlack, "\x5C       0"},
      {1, 1, 7, 1, " 1/ 1(", "", kBlack, "\x5C     100"},
      {1, 1, -1, 32767, " 1/ 1(", "", kBlack, "\x5C 3276700"},
  };
  // A font unlike those the column uses, so the last two checks of each round show that it is
  // restored.
  e().gfx.BMP.font.color = kYellow;
  e().gfx.BMP.font.height = 16;
  for (const auto& c : cases) {
    text_.calls.clear();
    Value(5) = static_cast<std::int16_t>(c.month);
    Value(6) = static_cast<std::int16_t>(c.day);
    Value(7) = static_cast<std::int16_t>(c.weekday);
    Value(8) = static_cast<std::int16_t>(c.money);
    DrawStatus(e());
    const auto* date = TextAt(516, 300);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text, c.date);
    EXPECT_EQ(date->font.color, kBlack);
    EXPECT_EQ(date->font.height, 20);
    // The parts join without gaps: six half-width cells of 11 pixels lead from 516 to 582, and the
    // 16-pixel weekday leads on to 598.
    const auto* weekday = TextAt(582, 302);
    if (*c.weekday_name) {
      ASSERT_NE(weekday, nullptr) << c.weekday;
      EXPECT_EQ(weekday->text, Sjis(c.weekday_name));
      EXPECT_EQ(weekday->font.color, c.weekday_colour);
      EXPECT_EQ(weekday->font.height, 16);
    } else {
      EXPECT_EQ(weekday, nullptr) << c.weekday;
    }
    const auto* close = TextAt(598, 300);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text, ")");
    EXPECT_EQ(close->font.color, kBlack);
    const auto* money = TextAt(516, 336);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->text, c.money_text);
    EXPECT_EQ(money->font.height, 20);
    // The canvas font comes back as it was.
    EXPECT_EQ(e().gfx.BMP.font.color, kYellow);
    EXPECT_EQ(e().gfx.BMP.font.height, 16);
  }
}

// Drawn for real: the yen sign and the eight places of the amount take nine half-width cells
// of 11 pixels at height 20, so the money's white box ends at x 614, inside the column.
TEST_F(Status, TheMoneyLineEndsAtX614) {
  h_->platform.text = &h_->text;
  // Green occurs neither in the white box nor in the black text, so a pixel that is still green
  // was not touched.
  const Color kUnder = Rgb(0, 200, 0);
  Surface& bmp = e().gfx.BMP;
  bmp.brush_color = kUnder;
  bmp.FillRect(bmp.Bounds());
  bmp.brush_color = kWhite;
  Value(8) = 123;
  DrawStatus(e());
  for (int y = 336; y < 356; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(bmp.Pixel(515, y), Rgb24(kUnder));
    EXPECT_NE(bmp.Pixel(516, y), Rgb24(kUnder));
    EXPECT_NE(bmp.Pixel(614, y), Rgb24(kUnder));
    EXPECT_EQ(bmp.Pixel(615, y), Rgb24(kUnder));
  }
}

TEST_F(Status, TheTwoLayoutsPlaceNamesAndGaugesApart) {
  e().script.mcr[0] = "AKI";
  e().script.mcr[1] = "YUU";
  // Every gauge is filled to 100 percent, the one at place 2 with 150, so column 600 lies inside
  // the bar in each row checked.
  for (int i : {0, 1, 2, 3, 4, 9, 10}) Value(i) = 1000;
  Value(2) = 150;
  Surface& bmp = e().gfx.BMP;
  const int first_rows[] = {76, 111, 213, 248};
  const int second_rows[] = {76, 111, 147, 183, 270};

  bmp.Fill(kBlack);
  e().gfx.stsmode = false;
  DrawStatus(e());
  EXPECT_EQ(TextAt(512, 26)->text, "AKI");
  EXPECT_EQ(TextAt(512, 26)->font.height, 24);
  EXPECT_EQ(TextAt(512, 162)->text, "YUU");
  for (int y : first_rows) EXPECT_EQ(bmp.Pixel(600, y), Rgb24(kBlue)) << y;
  EXPECT_EQ(bmp.Pixel(600, 147), 0);
  EXPECT_EQ(TextAt(592, 171), nullptr);

  // Texts of the first layout would otherwise still be found by TextAt.
  text_.calls.clear();
  bmp.Fill(kBlack);
  e().gfx.stsmode = true;
  DrawStatus(e());
  EXPECT_EQ(TextAt(512, 224)->text, "YUU");
  EXPECT_EQ(TextAt(512, 224)->font.height, 24);
  for (int y : second_rows) EXPECT_NE(bmp.Pixel(600, y), 0) << y;
  EXPECT_EQ(bmp.Pixel(600, 147), Rgb24(kYellow));
  // A gauge starts at this row only in the first layout.
  EXPECT_EQ(bmp.Pixel(600, 213), 0);
  EXPECT_EQ(TextAt(592, 171)->text, "100%");
  EXPECT_EQ(TextAt(592, 258)->text, "100%");
}

TEST_F(Status, IndexesAboveTheVariablesWrapAround) {
  // 263 wraps to 7 in a store of 256 entries. The 500 there fills half the gauge, columns 514 to
  // 563.
  e().gfx.stsvar[0] = 256 + 7;
  e().script.work[7] = 500;
  e().gfx.BMP.Fill(kBlack);
  DrawStatus(e());
  EXPECT_EQ(e().gfx.BMP.Pixel(514 + 49, 76), Rgb24(kBlue));
  EXPECT_EQ(e().gfx.BMP.Pixel(514 + 50, 76), Rgb24(kTroughColour));
}

TEST_F(Status, InstructionsSetTheIndexesAndRedrawTheColumnOntoTheScreen) {
  std::string vars;
  for (int i = 0; i < 11; ++i) vars += (i ? ", " : "") + std::to_string(40 + i);
  const Bytes program = test::Assemble("statusvars " + vars + "\nstatus\nstatus2\nclick");
  // Replaces the start of the loaded scenario, and SetInx then sends the interpreter to its first
  // byte.
  std::copy(program.begin(), program.end(), e().script.snx.begin());
  SetInx(e(), 0);
  e().script.work[40] = 1000;
  h_->Tick();
  for (int i = 0; i < 11; ++i) EXPECT_EQ(e().gfx.stsvar[i], 40 + i);
  // Row 80 lies in the first gauge, rows 76 to 91. Finding blue in both surfaces shows that the
  // column drawn in BMP also reached IMG.
  EXPECT_EQ(e().gfx.IMG.Pixel(600, 80), Rgb24(kBlue));
  EXPECT_EQ(e().gfx.BMP.Pixel(600, 80), Rgb24(kBlue));
  // The whole program ran in the one tick, so the position is just past the final click.
  EXPECT_EQ(e().script.inx, program.size());
}

}  // namespace
}  // namespace tamrik
