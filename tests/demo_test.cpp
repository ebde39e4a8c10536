// Plays the bundled demo title from start to end. A player drives an engine in-process and
// writes down each input as a runner script (so the script follows the engine's timing);
// tamrik-run then replays that script, and its state and screenshots are checked.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/script/stores.h"
#include "platform/headless/input_script.h"
#include "support/fixtures.h"

namespace tamrik::test {
namespace {

namespace fs = std::filesystem;

const std::string kDemo = TAMRIK_DEMO_DIR;

// The demo's variables and flags that the checks read.
constexpr int kChapter = 10, kMemo = 23;
constexpr int kFlagTelescope = 1, kFlagBook = 2, kFlagCat = 3;

// Where the window shows canvas pixel (0, 0) on the default 1024 x 768 screen at 100 %.
constexpr int kDispX = 192, kDispY = 144;

// Answers for each kind of question, in the order the game asks them.
struct Plan {
  std::deque<int> choices;                // 1-based menu rows
  std::deque<std::pair<int, int>> picks;  // canvas points the cursor's hot spot should touch
  std::deque<std::pair<std::string, std::string>> names;  // given and family name (UTF-8)
};

class Player {
 public:
  Player(const fs::path& slots, Plan plan) : plan_(std::move(plan)) {
    StartupOptions options;
    options.exe_folder = slots.string() + "/";
    options.data_dir = kDemo + "/data/";
    h_.Start(options);
  }

  // Plays until the program ends or the tick limit; returns the input script.
  std::string Play(int limit) {
    while (tick_ < limit && !h_.engine.shell.ended) {
      Decide();
      ++tick_;
      h_.Tick();
      const auto* proc = h_.engine.shell.MainProc;
      const std::string name = proc ? proc->name : "";
      if (!first_seen_.count(name)) first_seen_[name] = tick_;
      const bool changing = name == "MeshOutProc" || name == "SwapProc" || name == "MeshInProc";
      if (!changing && !shown_.count(h_.engine.gfx.cgname)) shown_[h_.engine.gfx.cgname] = tick_;
    }
    return script_;
  }

  Engine& engine() { return h_.engine; }
  int tick() const { return tick_; }
  // The first tick after which a wait state was installed, or 0.
  int FirstSeen(const std::string& proc) const {
    const auto it = first_seen_.find(proc);
    return it == first_seen_.end() ? 0 : it->second;
  }
  // The first tick after which a picture stood complete on the screen, or 0.
  int Shown(const std::string& picture) const {
    const auto it = shown_.find(picture);
    return it == shown_.end() ? 0 : it->second;
  }
  const Plan& plan() const { return plan_; }

 private:
  // Inputs for the coming tick, from the wait state the last tick left.
  void Decide() {
    const Engine& e = h_.engine;
    const std::string proc = e.shell.MainProc ? e.shell.MainProc->name : "";
    const Control* name_panel = e.controls.Find("NamePanel");
    const Control* save_panel = e.controls.Find("SavePanel");
    if (name_panel && name_panel->visible && !plan_.names.empty()) {
      const auto [given, family] = plan_.names.front();
      plan_.names.pop_front();
      Input("widget FirstNameEdit text " + given);
      Input("widget SecondNameEdit text " + family);
      Input("widget NameEntryButton click");
    } else if (save_panel && save_panel->visible) {
      Input("widget SaveCancelButton click");
    } else if (proc == "ClickWaitProc" || (proc == "TypeProc" && e.text.cwait)) {
      Input("click left");
    } else if (proc == "ChoiceProc" && !plan_.choices.empty()) {
      const int row = plan_.choices.front() - 1;
      plan_.choices.pop_front();
      Input("move " + std::to_string(kDispX + 100) + " " +
            std::to_string(kDispY + 380 + 19 * row + 8));
      Input("click left");
    } else if (proc == "PickPressProc" && !plan_.picks.empty() && !pressed_) {
      // The pick's cursors point 16 pixels right of and below where they are drawn.
      const auto [x, y] = plan_.picks.front();
      plan_.picks.pop_front();
      Input("move " + std::to_string(kDispX + x - 16) + " " + std::to_string(kDispY + y - 16));
      Input("down left");
      pressed_ = true;
    } else if (pressed_) {
      Input("up");
      pressed_ = false;
    }
  }

  void Input(const std::string& line) {
    const std::string text = std::to_string(tick_ + 1) + " " + line + "\n";
    script_ += text;
    std::string error;
    const auto events = headless::ParseInputScript(text, error);
    ASSERT_TRUE(events) << error;
    headless::ApplyInput(h_, events->front());
  }

  headless::HeadlessEngine h_;
  Plan plan_;
  std::string script_;
  int tick_ = 0;
  bool pressed_ = false;
  std::map<std::string, int> first_seen_;
  std::map<std::string, int> shown_;
};

QJsonObject ReadState(const fs::path& file) {
  const Bytes raw = ReadFile(file);
  return QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(raw.data()),
                                            static_cast<qsizetype>(raw.size())))
      .object();
}

QImage Picture(const std::string& name) {
  return QImage(QString::fromStdString(kDemo + "/data/CG/" + name + ".BMP"));
}

TEST(Demo, PlaysThroughToTheEndAndTheRunnerReplaysIt) {
  TempDir dir;
  const fs::path slots = dir.path() / "slots";
  fs::create_directories(slots);
  fs::copy_file(kDemo + "/DATA00", slots / "DATA00");

  // New game; sweets on the way; no save; in the club room the cat (twice), the book, a bare
  // wall and at last the telescope; on the hill the wish said out loud; then quit.
  Plan plan;
  plan.choices = {1, 1, 2, 2, 1, 2};
  plan.picks = {{8 + 266, 8 + 248},
                {8 + 266, 8 + 248},
                {8 + 146, 8 + 249},
                {8 + 460, 8 + 60},
                {8 + 388, 8 + 186}};
  plan.names = {{"ハル", "日向"}, {"ミオ", "月島"}};
  Player player(slots, plan);
  const std::string script = player.Play(60000);
  const Engine& e = player.engine();
  ASSERT_TRUE(e.shell.ended) << "the demo did not end; stopped in "
                             << (e.shell.MainProc ? e.shell.MainProc->name : "the interpreter");
  EXPECT_TRUE(player.plan().picks.empty());
  EXPECT_TRUE(player.plan().names.empty());
  EXPECT_TRUE(player.plan().choices.empty());
  EXPECT_EQ(e.script.work[kChapter], 3);
  EXPECT_GE(e.script.work[kMemo], 600);  // book, cat and telescope looked at

  // Screenshots where a fault would show: the club room in its frame while the pick waits,
  // a frame of the telescope animation, and the ending card.
  const int pick_tick = player.FirstSeen("PickPressProc");
  const int anime_tick = player.FirstSeen("AnimeProc");
  ASSERT_GT(pick_tick, 0);
  ASSERT_GT(anime_tick, 0);
  // (The program frees its surfaces when it ends, so the card is taken while it shows.)
  const int end_tick = player.Shown("END");
  ASSERT_GT(end_tick, 0);
  const fs::path input = dir.path() / "play.txt";
  WriteText(input, script);
  const fs::path state = dir.path() / "state.json";
  const fs::path room = dir.path() / "room.png", anime = dir.path() / "anime.png",
                 end = dir.path() / "end.png";
  ASSERT_EQ(RunRunner({"--data", kDemo + "/data/", "--slots", slots.string() + "/", "--input",
                       input.string(), "--state", state.string(), "--ticks", "60000", "--shot",
                       std::to_string(pick_tick) + ":" + room.string(), "--shot",
                       std::to_string(anime_tick + 2) + ":" + anime.string(), "--shot",
                       std::to_string(end_tick) + ":" + end.string()}),
            0);

  // The runner, given the same input, ends in the same state.
  const QJsonObject s = ReadState(state);
  EXPECT_TRUE(s["ended"].toBool());
  const QJsonArray mcr = s["mcr"].toArray();
  EXPECT_EQ(mcr[0].toString().toStdString(), "ハル");
  EXPECT_EQ(mcr[2].toString().toStdString(), "日向");
  EXPECT_EQ(mcr[1].toString().toStdString(), "ミオ");
  EXPECT_EQ(mcr[3].toString().toStdString(), "月島");
  EXPECT_EQ(s["tick"].toInt(), player.tick());
  const QJsonArray work = s["work"].toArray();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(work[i].toInt(), e.script.work[i]) << "work " << i;
  const QJsonArray flags = s["flag"].toArray();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(flags[i].toInt(), e.script.flag[i]) << "flag word " << i;
  Engine& live = player.engine();
  EXPECT_EQ(GetFlag(live, kFlagTelescope), 1);
  EXPECT_EQ(GetFlag(live, kFlagBook), 1);
  EXPECT_EQ(GetFlag(live, kFlagCat), 1);

  // The club room sits at (8, 8) inside its frame; the second layout's column shows the
  // energy gauge (700 or 800 of 1000: a bar of 70 or 80 pixels on its trough).
  const QImage shot_room(QString::fromStdString(room.string()));
  ASSERT_FALSE(shot_room.isNull());
  const QImage cg02 = Picture("_CG02"), wk02 = Picture("WK02");
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{40, 60}, {300, 100}, {400, 250}}) {
    EXPECT_EQ(shot_room.pixel(8 + x, 8 + y), cg02.pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(shot_room.pixel(2, 2), wk02.pixel(2, 2));
  EXPECT_EQ(shot_room.pixel(520, 84), qRgb(0, 0, 255));
  EXPECT_EQ(shot_room.pixel(610, 84), qRgb(165, 206, 231));

  // The animation strip's frames (dark edge, gold ring) cover (120, 92)-(376, 284).
  const QImage shot_anime(QString::fromStdString(anime.string()));
  const QImage strip = Picture("BA01");
  EXPECT_EQ(shot_anime.pixel(120 + 3, 92 + 3), strip.pixel(3, 3));
  EXPECT_EQ(shot_anime.pixel(120 + 128, 92 + 8), strip.pixel(128, 8));

  // The ending card is a bare full-canvas picture.
  const QImage shot_end(QString::fromStdString(end.string()));
  const QImage card = Picture("END");
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{20, 20}, {320, 160}, {600, 300}}) {
    EXPECT_EQ(shot_end.pixel(x, y), card.pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace tamrik::test
