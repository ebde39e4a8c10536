// The records of dialogs and screen texts, kept by the headless platform and the page, stay
// bounded: the first ones are kept, the rest only counted. The silent player's lengths
// follow the files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/headless/headless_platform.h"
#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik::headless {
namespace {

TEST(HeadlessRecords, KeepTheFirstRecordsAndCountTheRest) {
  std::uint32_t tick = 5;
  ScriptedDialogs dialogs;
  dialogs.tick = &tick;
  record::RecordingWindow window(640, 480);
  window.tick = &tick;
  const std::size_t extra = 3;
  for (std::size_t i = 0; i < record::kMaxRecords + extra; ++i) {
    if (i == record::kMaxRecords) dialogs.QueueAnswer(DialogButton::Cancel);
    const std::string text = std::to_string(i);
    // Boxes go on being answered after the record is full.
    EXPECT_EQ(dialogs.Show(DialogKind::Error, text, {DialogButton::OK, DialogButton::Cancel}),
              i == record::kMaxRecords ? DialogButton::Cancel : DialogButton::OK);
    window.ScreenTextDrawn(text);
    tick = 6;
  }
  ASSERT_EQ(dialogs.shown.size(), record::kMaxRecords);
  ASSERT_EQ(window.screen_text.size(), record::kMaxRecords);
  EXPECT_EQ(dialogs.unrecorded, extra);
  EXPECT_EQ(window.screen_text_unrecorded, extra);
  EXPECT_EQ(dialogs.shown.front().text, "0");
  EXPECT_EQ(dialogs.shown.front().tick, 5u);
  EXPECT_EQ(dialogs.shown.back().text, std::to_string(record::kMaxRecords - 1));
  EXPECT_EQ(window.screen_text.front(), std::make_pair(5u, std::string("0")));
  EXPECT_EQ(window.screen_text.back().second, std::to_string(record::kMaxRecords - 1));
}

}  // namespace
}  // namespace tamrik::headless

namespace tamrik::headless {
namespace {

// The silent player learns a piece's length once; a piece rewritten on disk is read again.
TEST(SilentPlayer, APieceChangedOnDiskIsMeasuredAgain) {
  test::TempDir dir;
  const std::string file = dir.str() + "A.WAV";
  SilentMediaPlayer player;
  player.SetFileName(file);
  const struct {
    int ms;
    std::int64_t ticks;
  } pieces[] = {{1000, 50}, {1000, 50}, {2000, 100}};
  std::filesystem::file_time_type stamp{};
  for (const auto& p : pieces) {
    SCOPED_TRACE(p.ms);
    test::WriteFile(file, test::WaveFile(p.ms));
    // A new content gets a time stamp of its own, even within the file system's resolution.
    stamp = std::max(std::filesystem::last_write_time(file), stamp + std::chrono::seconds(1));
    std::filesystem::last_write_time(file, stamp);
    ASSERT_TRUE(player.Open());
    player.Play();
    std::int64_t ticks = 0;
    for (; !player.Stopped(); ++ticks) player.AdvanceTick();
    EXPECT_EQ(ticks, p.ticks);
  }
}

}  // namespace
}  // namespace tamrik::headless
