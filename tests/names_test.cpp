/*
 * Checks the names the script starts with, taken from an optional names file in the data folder
 * and from the built-in demo cast wherever the file gives nothing usable. Each test writes its
 * file first and then starts an engine, since the names are read at startup. The script holds them
 * in Shift-JIS, so they are turned back into UTF-8 for comparison with the demo's table.
 */
#include "engine/text/names.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace tamrik {
namespace {

class TitleNamesFile : public testing::Test {
 protected:
  Engine& Start() {
    game_.ScenarioSource("INIT", "click");
    h_ = test::StartEngine(game_);
    return h_->engine;
  }
  std::string Utf8(const std::string& sjis) { return h_->codec.SjisToUtf8(sjis); }

  test::GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;
};

TEST_F(TitleNamesFile, WithoutTheFileTheDemoCastPlays) {
  Engine& e = Start();
  const TitleNames& demo = DemoTitleNames();
  for (int i = 0; i < kMacros; ++i) EXPECT_EQ(Utf8(e.script.mcr[i]), demo.mcr[i]) << i;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Utf8(e.script.defmcr[i]), demo.defmcr[i]);
    EXPECT_EQ(e.script.mcr[i], e.script.defmcr[i]);
  }
}

TEST_F(TitleNamesFile, DemoNamesFitAndTheirFileReadsBackTheSame) {
  // The file written from the demo's table gives the demo's table.
  test::WriteText(game_.root() / "data" / "NAMES.TXT", FormatNamesFile(DemoTitleNames()));
  Engine& e = Start();
  for (int i = 0; i < kMacros; ++i) {
    EXPECT_EQ(Utf8(e.script.mcr[i]), DemoTitleNames().mcr[i]);
    // A longer name would be cut to 16 bytes on reading, so the demo's own names must fit for the
    // round trip to hold.
    EXPECT_LE(e.script.mcr[i].size(), 16u);
    EXPECT_FALSE(e.script.mcr[i].empty());
  }
}

TEST_F(TitleNamesFile, KeysCommentsAndFallbacks) {
  // Covers a byte order mark, both line endings, spaces around the equals sign and keys in either
  // letter case.
  test::WriteText(game_.root() / "data" / "names.txt",
                  "\xEF\xBB\xBF# cast\r\n"
                  "\r\n"
                  "defmcr0 = 一郎\r\n"
                  "MCR5=花子\r\n"
                  "mcr6=\xF0\x9F\x98\x80\n"    // no Shift-JIS form: the demo's
                  "mcr7=あいうえおかきくけ\n"  // 18 bytes: cut to 8 characters
                  "mcr8=abcdefghijklmnoあ\n"   // cut before a split character
                  "mcr1=別名\n"
                  "mcr19=ignored\n"
                  "no equals sign\n"
                  "#mcr9=commented\n");
  Engine& e = Start();
  const TitleNames& demo = DemoTitleNames();
  EXPECT_EQ(Utf8(e.script.defmcr[0]), "一郎");
  EXPECT_EQ(Utf8(e.script.mcr[0]), "一郎");  // an editable name starts at its default
  EXPECT_EQ(Utf8(e.script.mcr[1]), "別名");
  // Setting mcr1 changes the current name only; its default stays the demo's, whereas defmcr0
  // above set both.
  EXPECT_EQ(Utf8(e.script.defmcr[1]), demo.defmcr[1]);
  EXPECT_EQ(Utf8(e.script.mcr[5]), "花子");
  EXPECT_EQ(Utf8(e.script.mcr[6]), demo.mcr[6]);
  EXPECT_EQ(Utf8(e.script.mcr[7]), "あいうえおかきく");
  // Fifteen letters and one two-byte character make 17 bytes. A cut at 16 would split that
  // character, so it is dropped whole and 15 bytes remain.
  EXPECT_EQ(e.script.mcr[8], "abcdefghijklmno");
  EXPECT_EQ(Utf8(e.script.mcr[9]), demo.mcr[9]);
}

}  // namespace
}  // namespace tamrik
