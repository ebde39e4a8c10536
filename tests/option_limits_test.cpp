// The engine's options at and beside their limits, read from the options file as the engine
// reads it at start, the display modes at the screen sizes where their picture changes size
// (as the runner's state shows them), and auto-advance's delays that are no whole number of
// ticks, over two waits in a row.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/options.h"
#include "engine/shell/tick.h"
#include "support/fixtures.h"

namespace tamrik {
namespace {

using test::Bytes;
using test::Cat;

TEST(OptionLimits, EachNumberAtItsLimitIsKeptAndOnePastGivesTheDefault) {
  const EngineOptions d;
  const struct {
    const char* section;
    const char* key;
    int EngineOptions::*field;
    int lo, hi;
  } numbers[] = {
      {"Window", "Width", &EngineOptions::window_width, 200, 16384},
      {"Window", "Height", &EngineOptions::window_height, 200, 16384},
      {"Sound", "MusicVolume", &EngineOptions::music_volume, 0, 100},
      {"Reading", "AutoBaseMs", &EngineOptions::auto_base_ms, 0, 10000},
      {"Reading", "AutoCharMs", &EngineOptions::auto_char_ms, 0, 10000},
  };
  test::TempDir dir;
  const std::string file = dir.str() + "tamrik.ini";
  for (const auto& n : numbers) {
    const int fallback = d.*n.field;
    for (const auto& [value, expected] :
         std::vector<std::pair<int, int>>{{n.lo - 1, fallback},
                                          {n.lo, n.lo},
                                          {n.lo + 1, n.lo + 1},
                                          {n.hi - 1, n.hi - 1},
                                          {n.hi, n.hi},
                                          {n.hi + 1, fallback}}) {
      SCOPED_TRACE(std::string(n.key) + "=" + std::to_string(value));
      test::WriteText(file, "[" + std::string(n.section) + "]\n" + n.key + "=" +
                                std::to_string(value) + "\n");
      EngineOptions read = LoadOptions(file);
      EXPECT_EQ(read.*n.field, expected);
      read.*n.field = d.*n.field;
      EXPECT_EQ(read, d) << "another option changed";
      // What is kept reads back the same.
      EngineOptions kept = d;
      kept.*n.field = expected;
      ASSERT_TRUE(SaveOptions(file, kept));
      EXPECT_EQ(LoadOptions(file), kept);
    }
  }
}

TEST(OptionLimits, EachWordOfAChoiceIsReadAndNoOther) {
  const struct {
    const char* line;
    bool (*holds)(const EngineOptions&);
  } words[] = {
      {"[Window]\nMode=window", [](const EngineOptions& o) { return o.windowed; }},
      {"[Window]\nMode=fullscreen", [](const EngineOptions& o) { return !o.windowed; }},
      {"[Window]\nScaling=smooth", [](const EngineOptions& o) { return o.smooth; }},
      {"[Window]\nScaling=nearest", [](const EngineOptions& o) { return !o.smooth; }},
      {"[Window]\nDisplay=fit", [](const EngineOptions& o) { return o.display == DisplayMode::Fit; }},
      {"[Window]\nDisplay=integer",
       [](const EngineOptions& o) { return o.display == DisplayMode::IntegerFit; }},
      {"[Window]\nDisplay=original",
       [](const EngineOptions& o) { return o.display == DisplayMode::Original; }},
      {"[Window]\nDisplay=fitx",
       [](const EngineOptions& o) { return o.display == DisplayMode::Original; }},
      {"[Reading]\nAutoAdvance=on", [](const EngineOptions& o) { return o.auto_advance; }},
      {"[Reading]\nAutoAdvance=off", [](const EngineOptions& o) { return !o.auto_advance; }},
      {"[Reading]\nAutoAdvance=onn", [](const EngineOptions& o) { return !o.auto_advance; }},
  };
  test::TempDir dir;
  const std::string file = dir.str() + "tamrik.ini";
  for (const auto& w : words) {
    SCOPED_TRACE(w.line);
    test::WriteText(file, std::string(w.line) + "\n");
    const EngineOptions read = LoadOptions(file);
    EXPECT_TRUE(w.holds(read));
    ASSERT_TRUE(SaveOptions(file, read));
    EXPECT_EQ(LoadOptions(file), read);
  }
}

// The picture's size on a full screen of each size: the largest 4:3 size (4k x 3k) that fits,
// or the largest whole multiple of 640 x 480, at and beside the sizes where it grows.
TEST(DisplayModeLimits, ThePictureGrowsExactlyWhereTheScreenHoldsTheNextSize) {
  const struct {
    const char* display;
    int sw, sh, w, h;
  } cases[] = {
      {"integer", 1280, 960, 1280, 960},  {"integer", 1279, 960, 640, 480},
      {"integer", 1280, 959, 640, 480},   {"integer", 1920, 1440, 1920, 1440},
      {"integer", 1919, 1440, 1280, 960}, {"integer", 640, 480, 640, 480},
      {"fit", 640, 480, 640, 480},        {"fit", 643, 482, 640, 480},
      {"fit", 644, 483, 644, 483},        {"fit", 999, 750, 996, 747},
      {"fit", 1000, 749, 996, 747},       {"fit", 1000, 750, 1000, 750},
  };
  const std::string demo = TAMRIK_DEMO_DIR;
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "slots");
  std::filesystem::copy_file(demo + "/DATA00", dir.path() / "slots" / "DATA00");
  const std::string options = dir.str() + "tamrik.ini", state = dir.str() + "state.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.display << " on " << c.sw << "x" << c.sh);
    test::WriteText(options, std::string("[Window]\nDisplay=") + c.display + "\n");
    ASSERT_EQ(test::RunRunner({"--data", demo + "/data/", "--slots", dir.str() + "slots/",
                               "--options", options, "--screen",
                               std::to_string(c.sw) + "x" + std::to_string(c.sh), "--ticks",
                               "2", "--state", state}),
              0);
    const Bytes raw = test::ReadFile(state);
    const QJsonArray disp =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(raw.data()),
                                           static_cast<qsizetype>(raw.size())))
            .object()["disp"]
            .toArray();
    ASSERT_EQ(disp.size(), 4);
    EXPECT_EQ(disp[2].toInt(), c.w);
    EXPECT_EQ(disp[3].toInt(), c.h);
    // Centred, an odd pixel of margin on the right and at the bottom.
    EXPECT_EQ(disp[0].toInt(), (c.sw - c.w) / 2);
    EXPECT_EQ(disp[1].toInt(), (c.sh - c.h) / 2);
  }
}

// Two message waits in a row, the first after five characters, the second after two; then a
// choice.
Bytes TwoWaits() {
  return test::Assemble(R"(
        msg "abcde{w}{n}"
        msg "fg{w}{n}"
        choice 9, "one", "two"
        click)");
}

// Auto-advance waits the delay rounded up to whole 20 ms ticks, at least one; the character
// count starts again after each wait.
TEST(AutoAdvanceDelay, RoundsUpToWholeTicksAndCountsEachWaitsOwnCharacters) {
  const struct {
    int base_ms, char_ms;
    int first_ticks, second_ticks;  // 5 characters, then 2
  } cases[] = {
      {0, 0, 1, 1},          // no delay still waits the tick it began in
      {1, 0, 1, 1},          // 1 ms: one tick
      {19, 0, 1, 1},
      {20, 0, 1, 1},
      {21, 0, 2, 2},         // just past a tick: the next one
      {0, 1, 1, 1},          // 5 ms and 2 ms
      {0, 3, 1, 1},          // 15 ms and 6 ms
      {0, 5, 2, 1},          // 25 ms and 10 ms
      {10, 3, 2, 1},         // 25 ms and 16 ms
      {30, 7, 4, 3},         // 65 ms and 44 ms
      {10000, 10000, 3000, 1500},  // both at their limit: 60 s and 30 s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base_ms << " + " << c.char_ms << " per character");
    test::GameFolder game;
    game.Scenario("INIT", TwoWaits());
    auto h = test::StartEngine(game);
    Engine& e = h->engine;
    EngineOptions o = e.options;
    o.auto_advance = true;
    o.auto_base_ms = c.base_ms;
    o.auto_char_ms = c.char_ms;
    ApplyOptions(e, o);
    std::vector<int> waits;
    int ticks = 0;
    for (int i = 0; i < 10000 && waits.size() < 2; ++i) {
      const bool waiting = e.text.cwait;
      h->Tick();
      if (waiting) ++ticks;
      if (waiting && !e.text.cwait) {
        waits.push_back(ticks);
        ticks = 0;
      }
    }
    EXPECT_EQ(waits, (std::vector<int>{c.first_ticks, c.second_ticks}));
  }
}

}  // namespace
}  // namespace tamrik
