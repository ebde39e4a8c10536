// Laying out a game text into cells: the runs a renderer draws and where they go, with a
// made-up font whose measures show each rule.
#include "engine/text/text_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrik {
namespace {

// A digit is 7 pixels wide; a run advances 7 per byte (a double-byte character 14) and
// the full-width yen sign 15, so a condensed yen shows as 7.
class MadeUpMeasure final : public GlyphMeasure {
 public:
  int HalfWidth(const Font&) override { return 7; }
  int Advance(const Font&, const TextRun& run) override {
    return run.yen ? 15 : 7 * static_cast<int>(run.sjis.size());
  }
};

struct LaidRun {
  std::string sjis;
  bool yen, condensed;
  int x, advance;
  friend bool operator==(const LaidRun&, const LaidRun&) = default;
};

std::vector<LaidRun> RunsOf(const TextCells& cells) {
  std::vector<LaidRun> runs;
  for (const TextRun& r : cells.runs) {
    runs.push_back({std::string(r.sjis), r.yen, r.condensed, r.x, r.advance});
  }
  return runs;
}

TEST(TextCells, RunsAndAdvancesOfEachKindOfText) {
  const Font gothic{16, kBlack, true, FontFace::Gothic};
  const Font proportional{12, kBlack, false, FontFace::ProportionalGothic};
  const std::string long_line(200, 'a');  // far wider than any line: never wrapped
  const struct {
    const char* label;
    Font font;
    std::string sjis;
    std::vector<LaidRun> runs;
    int width;
  } cases[] = {
      {"empty", gothic, "", {}, 0},
      {"ASCII", gothic, "AB 1", {{"AB 1", false, false, 0, 28}}, 28},
      {"full-width", gothic, "\x82\xa0\x82\xa2", {{"\x82\xa0\x82\xa2", false, false, 0, 28}}, 28},
      {"yen in the gothic face",
       gothic,
       "A\x5C\x5C" "12",
       {{"A", false, false, 0, 7},
        {"\x5C", true, true, 7, 7},
        {"\x5C", true, true, 14, 7},
        {"12", false, false, 21, 14}},
       35},
      {"yen in the proportional face",
       proportional,
       "\x5C" "5",
       {{"\x5C", true, false, 0, 15}, {"5", false, false, 15, 7}},
       22},
      {"0x5C as a second byte is no yen", gothic, "\x83\x5C", {{"\x83\x5C", false, false, 0, 14}}, 14},
      {"a lead byte cut off at the end", gothic, "A\x82", {{"A\x82", false, false, 0, 14}}, 14},
      {"a run wider than the line", gothic, long_line, {{long_line, false, false, 0, 1400}}, 1400},
  };
  MadeUpMeasure measure;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const TextCells cells = LayOutTextCells(c.font, c.sjis, measure);
    EXPECT_EQ(RunsOf(cells), c.runs);
    EXPECT_EQ(cells.width, c.width);
  }
}

}  // namespace
}  // namespace tamrik
