// The headless platform's records of dialogs and screen texts stay bounded: the first ones
// are kept, the rest only counted.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"

namespace tamrik::headless {
namespace {

TEST(HeadlessRecords, KeepTheFirstRecordsAndCountTheRest) {
  std::uint32_t tick = 5;
  ScriptedDialogs dialogs;
  dialogs.tick = &tick;
  HeadlessWindow window(640, 480);
  window.tick = &tick;
  const std::size_t extra = 3;
  for (std::size_t i = 0; i < kMaxRecords + extra; ++i) {
    if (i == kMaxRecords) dialogs.QueueAnswer(DialogButton::Cancel);
    const std::string text = std::to_string(i);
    // Boxes go on being answered after the record is full.
    EXPECT_EQ(dialogs.Show(DialogKind::Error, text, {DialogButton::OK, DialogButton::Cancel}),
              i == kMaxRecords ? DialogButton::Cancel : DialogButton::OK);
    window.ScreenTextDrawn(text);
    tick = 6;
  }
  ASSERT_EQ(dialogs.shown.size(), kMaxRecords);
  ASSERT_EQ(window.screen_text.size(), kMaxRecords);
  EXPECT_EQ(dialogs.unrecorded, extra);
  EXPECT_EQ(window.screen_text_unrecorded, extra);
  EXPECT_EQ(dialogs.shown.front().text, "0");
  EXPECT_EQ(dialogs.shown.front().tick, 5u);
  EXPECT_EQ(dialogs.shown.back().text, std::to_string(kMaxRecords - 1));
  EXPECT_EQ(window.screen_text.front(), std::make_pair(5u, std::string("0")));
  EXPECT_EQ(window.screen_text.back().second, std::to_string(kMaxRecords - 1));
}

}  // namespace
}  // namespace tamrik::headless
