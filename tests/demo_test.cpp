// Plays the bundled demo title from start to end: once without saving, and once saving,
// playing again and loading the save. A player drives an engine in-process and writes down
// each input as a runner script (so the script follows the engine's timing); tamrik-run then
// replays that script, and its state and screenshots are checked.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/player/demo_player.h"
#include "engine/music/media_length.h"
#include "engine/save/slots.h"
#include "engine/script/stores.h"
#include "engine/text/names.h"
#include "support/fixtures.h"

namespace tamrik::test {
namespace {

namespace fs = std::filesystem;

const std::string kDemo = TAMRIK_DEMO_DIR;

// The demo's variables and flags that the checks read.
constexpr int kResult = 1, kChapter = 10, kMemo = 23;
constexpr int kFlagTelescope = 1, kFlagBook = 2, kFlagCat = 3, kFlagWish = 15;

using demo::Plan;

QJsonObject ReadState(const fs::path& file) {
  const Bytes raw = ReadFile(file);
  return QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(raw.data()),
                                            static_cast<qsizetype>(raw.size())))
      .object();
}

QImage Picture(const std::string& name) {
  return QImage(QString::fromStdString(kDemo + "/data/CG/" + name + ".BMP"));
}

fs::path FreshSlots(const fs::path& slots) {
  return test::FreshSlotFolder(slots, kDemo + "/DATA00");
}

// No message box and no text drawn over the window (the expression faults) in a run.
void ExpectNoFaultShown(const QJsonObject& state) {
  const QJsonArray dialogs = state["dialogs"].toArray(), texts = state["screen_text"].toArray();
  ASSERT_TRUE(state["dialogs"].isArray() && state["screen_text"].isArray());
  EXPECT_EQ(dialogs.size(), 0) << "the first: "
                               << dialogs[0].toObject()["text"].toString().toStdString();
  EXPECT_EQ(texts.size(), 0) << "the first, at tick " << texts[0].toObject()["tick"].toInt() << ": "
                             << texts[0].toObject()["text"].toString().toStdString();
  EXPECT_EQ(state["dialogs_unrecorded"].toInt(-1), 0);
  EXPECT_EQ(state["screen_text_unrecorded"].toInt(-1), 0);
}

// Ticks a piece of the demo's WAVE music lasts.
int MusicTicks(const std::string& name) {
  const Bytes wave = ReadFile(kDemo + "/data/SOUND/" + name + ".WAV");
  return static_cast<int>(headless::SilentMediaPlayer::TicksFor(MediaLengthMs(wave)));
}

TEST(Demo, PlaysThroughToTheEndAndTheRunnerReplaysIt) {
  TempDir dir;
  const fs::path slots = dir.path() / "slots";
  fs::create_directories(slots);
  fs::copy_file(kDemo + "/DATA00", slots / "DATA00");

  demo::Player player(kDemo + "/data", slots, demo::StraightThroughPlan());
  // The opcodes run one level down: the star fragment scene, called in the club room and on
  // the hill, runs its own six instructions each time (random, add, addvar, status2, msg,
  // return) and nothing else.
  std::vector<int> called_ops;
  Engine& live = player.engine();
  live.script.on_step = [&](std::uint16_t, std::uint8_t op) {
    if (live.script.lvl == 1) called_ops.push_back(op);
  };
  const std::string script = player.Play(60000);
  const Engine& e = player.engine();
  EXPECT_EQ(called_ops, (std::vector<int>{31, 8, 9, 102, 21, 26, 31, 8, 9, 102, 21, 26}));
  ASSERT_TRUE(e.shell.ended) << "the demo did not end; stopped in "
                             << (e.shell.MainProc ? e.shell.MainProc->name : "the interpreter");
  EXPECT_TRUE(player.plan().picks.empty());
  EXPECT_TRUE(player.plan().names.empty());
  EXPECT_TRUE(player.plan().choices.empty());
  // What the plan makes of the game: sweets bought and shared with the cat, no save, the
  // book, the cat and the telescope found (200 a thing), the wish said out loud. The star
  // fragments come from two draws of 20 to 49, the second one also tiring the climb.
  const auto& w = e.script.work;
  const struct {
    int var, value;
  } gauges[] = {{kResult, 2},      {kChapter, 3},      {11, 3},    {12, 1},   {13, 1},
                {20, 600 - w[31]}, {21, 850},       {kMemo, 600}, {24, 800}, {25, 7},
                {26, 7},           {27, 6},            {28, 9},    {29, 700}, {30, 450}};
  for (const auto& g : gauges) EXPECT_EQ(w[g.var], g.value) << "work " << g.var;
  EXPECT_GE(w[31], 20);
  EXPECT_LE(w[31], 49);
  EXPECT_GE(w[22] - w[31], 20);
  EXPECT_LE(w[22] - w[31], 49);
  // Flags 1 to 3 (telescope, book, cat), 10 (sweets), 14 (shared), 15 (wish) and 17 (close).
  EXPECT_EQ(e.script.flag[0], 0b1100'0100'0000'1110);
  EXPECT_EQ(e.script.flag[1], 0b10);
  EXPECT_EQ(e.script.lvl, 0);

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

  // The runner, given the same input, ends in the same state, and no box and no fault text
  // appeared on the way.
  const QJsonObject s = ReadState(state);
  EXPECT_TRUE(s["ended"].toBool());
  ExpectNoFaultShown(s);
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

// The game as it stood at one tick of the in-process play.
struct Moment {
  int tick = 0;
  std::array<std::int16_t, 256> work{};
  std::array<std::uint16_t, 256> flag{};
  std::array<std::string, 4> names;  // the editable names (UTF-8)
  std::string scene, cgname, bgmname;
};

// What the media player did, each time it changed.
struct Tune {
  int tick = 0;
  std::string file;  // without its folder
  bool playing = false;
  bool loop = false;
};

TEST(Demo, SavesRestartsAndLoadsAndTheRunnerReplaysIt) {
  TempDir dir;
  const fs::path play_slots = FreshSlots(dir.path() / "play");
  const fs::path run_slots = FreshSlots(dir.path() / "run");
  const int title_tune = MusicTicks("BGM01"), ending_tune = MusicTicks("ED01");
  ASSERT_GT(title_tune, 0);
  ASSERT_GT(ending_tune, 0);

  // New game straight to the club room, saved into slot 1; the telescope at once; saved
  // again into slot 1 before the hill (the overwrite confirmed); the wish kept secret; play
  // again (back to the start-up state); on the title the player idles while its tune runs
  // out; "continue" closed once, then slot 1 loaded: the hill again, the wish said out loud,
  // the ending tune heard out on the last menu; quit.
  Plan plan = demo::SavesPlan();
  plan.linger["ClickWaitProc"] = {0, title_tune + 50};
  plan.linger["ChoiceProc"] = std::deque<int>(9, 0);
  plan.linger["ChoiceProc"].push_back(ending_tune + 50);

  demo::Player player(kDemo + "/data", play_slots, plan);
  // The game when the title waits for its click, and each time it arrives on the hill, when
  // the first line waits for a click (the click marker not yet drawn, so the screen is the
  // same each time).
  std::vector<Moment> title, hill;
  std::vector<Tune> tunes;
  std::string last_proc, last_cg;
  bool on_hill = false;
  auto watch = [&](const Engine& e, int tick) {
    headless::HeadlessEngine& h = player.headless();
    const auto snap = [&] {
      Moment m{tick, e.script.work, e.script.flag, {}, "", e.gfx.cgname, e.music.bgmname};
      for (int i = 0; i < 4; ++i) m.names[i] = h.codec.SjisToUtf8(e.script.mcr[i]);
      m.scene = e.script.snxname[e.script.lvl];
      return m;
    };
    const std::string proc = e.shell.MainProc ? e.shell.MainProc->name : "";
    if (proc == "ClickWaitProc" && last_proc != proc) title.push_back(snap());
    last_proc = proc;
    if (e.gfx.cgname != last_cg) on_hill = e.gfx.cgname == "_CG03";
    last_cg = e.gfx.cgname;
    if (on_hill && proc == "TypeProc" && e.text.cwait) {
      on_hill = false;
      hill.push_back(snap());
    }
    const Tune now{tick, fs::path(h.media.FileName()).filename().string(), !h.media.Stopped(),
                   e.music.bgmloop};
    if (tunes.empty() || now.file != tunes.back().file || now.playing != tunes.back().playing ||
        now.loop != tunes.back().loop) {
      tunes.push_back(now);
    }
  };
  const std::string script = player.Play(80000, watch);
  const Engine& e = player.engine();
  ASSERT_TRUE(e.shell.ended) << "the demo did not end; stopped in "
                             << (e.shell.MainProc ? e.shell.MainProc->name : "the interpreter");
  EXPECT_TRUE(player.plan().choices.empty());
  EXPECT_TRUE(player.plan().panel.empty());
  EXPECT_TRUE(player.plan().picks.empty());
  ASSERT_EQ(hill.size(), 2u);
  const Moment& saved = hill[0];
  EXPECT_EQ(saved.scene, "CH3");
  EXPECT_EQ(saved.work[0], 1);  // the save panel was closed

  // Playing again put everything back as the start-up slot has it, names included.
  ASSERT_EQ(title.size(), 2u);
  const auto start = ReadSlotFile(kDemo + "/DATA00");
  ASSERT_TRUE(start);
  EXPECT_EQ(title[1].work, start->work);
  EXPECT_EQ(title[1].flag, start->flag);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(title[1].names[i], DemoTitleNames().defmcr[i]) << i;

  // The title's tune sounded without a break for longer than it lasts (it repeated); the
  // ending tune stopped at its end and was not started again.
  std::vector<Tune> title_tunes;
  for (const Tune& t : tunes) {
    if (t.file == "BGM01.WAV") title_tunes.push_back(t);
  }
  ASSERT_EQ(title_tunes.size(), 2u);  // at start-up and after the restart
  const Tune& again = title_tunes.back();
  const auto after_title =
      std::find_if(tunes.begin(), tunes.end(), [&](const Tune& t) { return t.tick > again.tick; });
  ASSERT_NE(after_title, tunes.end());
  EXPECT_TRUE(again.playing && again.loop);
  EXPECT_GT(after_title->tick - again.tick, title_tune);
  ASSERT_GE(tunes.size(), 2u);
  const Tune& ending = tunes[tunes.size() - 2];
  const Tune& last = tunes.back();
  EXPECT_EQ(ending.file, "ED01.WAV");
  EXPECT_TRUE(ending.playing);
  EXPECT_FALSE(ending.loop);
  EXPECT_EQ(last.file, "ED01.WAV");
  EXPECT_FALSE(last.playing);
  EXPECT_NEAR(last.tick - ending.tick, ending_tune, 1);

  // The runner replays the whole input (with screenshots of both arrivals on the hill), and
  // once more only up to the arrival after the load.
  const fs::path input = dir.path() / "play.txt";
  WriteText(input, script);
  const fs::path state = dir.path() / "state.json", resumed = dir.path() / "resumed.json";
  const fs::path before = dir.path() / "before.png", after = dir.path() / "after.png";
  const std::vector<std::string> common = {
      "--data", kDemo + "/data/", "--slots", run_slots.string() + "/", "--input", input.string()};
  std::vector<std::string> full = common;
  for (const std::string& a :
       {std::string("--state"), state.string(), std::string("--ticks"), std::string("80000"),
        std::string("--shot"), std::to_string(hill[0].tick) + ":" + before.string(),
        std::string("--shot"), std::to_string(hill[1].tick) + ":" + after.string()}) {
    full.push_back(a);
  }
  ASSERT_EQ(RunRunner(full), 0);

  // Slot 1 holds the second save: a used slot of the full size, at the hill.
  const Bytes slot = ReadFile(run_slots / "DATA01");
  ASSERT_EQ(slot.size(), 1088u);
  EXPECT_EQ(std::string(slot.begin(), slot.begin() + 8), std::string("Morvane\0", 8));
  EXPECT_EQ(slot[64] | slot[65] << 8, 0);
  EXPECT_EQ(slot[64 + 2 * kChapter] | slot[65 + 2 * kChapter] << 8, 3);

  const QJsonObject s = ReadState(state);
  EXPECT_TRUE(s["ended"].toBool());
  EXPECT_EQ(s["tick"].toInt(), player.tick());
  EXPECT_EQ(s["screen_text"].toArray().size(), 0);
  EXPECT_EQ(s["screen_text_unrecorded"].toInt(-1), 0);
  EXPECT_EQ(s["dialogs_unrecorded"].toInt(-1), 0);
  const QJsonArray work = s["work"].toArray();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(work[i].toInt(), e.script.work[i]) << "work " << i;
  const QJsonArray flags = s["flag"].toArray();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(flags[i].toInt(), e.script.flag[i]) << "flag word " << i;
  EXPECT_EQ(GetFlag(player.engine(), kFlagWish), 1);  // the loaded game went its own way
  // The only box was the overwrite question, answered OK.
  const QJsonArray dialogs = s["dialogs"].toArray();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_EQ(dialogs[0]["kind"].toString(), "confirmation");
  EXPECT_EQ(dialogs[0]["text"].toString().toStdString(), "重ね書きするよ？");
  EXPECT_EQ(dialogs[0]["answer"].toString(), "OK");
  // The list as last shown, for loading: slot 1 with the saved calendar and names.
  const QJsonArray list = s["save_list"].toArray();
  ASSERT_EQ(list.size(), 6);
  EXPECT_EQ(
      list[0].toString().toStdString().rfind("　７月　７日『    ハルと    ミオのTAMRIK』 '", 0), 0u)
      << list[0].toString().toStdString();
  for (int i = 1; i < 6; ++i) {
    EXPECT_EQ(list[i].toString().toStdString(), "－－月－－日　　　　～空き部屋～") << i;
  }
  // The ending tune, played once, has ended and stays ended.
  EXPECT_EQ(s["bgmname"].toString(), "ED01");
  EXPECT_FALSE(s["bgmloop"].toBool());
  EXPECT_FALSE(s["media_playing"].toBool());

  // Right after the load the game stands where it was saved: the same scene, picture, music,
  // names, flags and variables, but for work[0], 0 after a load (1 after closing the panel).
  std::vector<std::string> partial = common;
  for (const std::string& a : {std::string("--state"), resumed.string(), std::string("--ticks"),
                               std::to_string(hill[1].tick)}) {
    partial.push_back(a);
  }
  ASSERT_EQ(RunRunner(partial), 0);
  const QJsonObject r = ReadState(resumed);
  EXPECT_EQ(r["main_proc"].toString(), "TypeProc");
  EXPECT_FALSE(r["panels"].toObject()["save"].toBool());
  EXPECT_EQ(r["snxname"].toArray()[r["lvl"].toInt()].toString().toStdString(), saved.scene);
  EXPECT_EQ(r["cgname"].toString().toStdString(), saved.cgname);
  EXPECT_EQ(r["bgmname"].toString().toStdString(), saved.bgmname);
  EXPECT_EQ(saved.bgmname, "BGM02");
  const QJsonArray names = r["mcr"].toArray();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(names[i].toString().toStdString(), saved.names[i]) << i;
  EXPECT_EQ(saved.names[0], "ハル");
  const QJsonArray rwork = r["work"].toArray();
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(rwork[i].toInt(), i == 0 ? 0 : saved.work[i]) << "work " << i;
  }
  EXPECT_EQ(saved.work[kResult], 1);
  const QJsonArray rflags = r["flag"].toArray();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(rflags[i].toInt(), saved.flag[i]) << "flag word " << i;

  // And it looks the same: the hill in its frame, the status column and the first line.
  const QImage shot_before(QString::fromStdString(before.string()));
  const QImage shot_after(QString::fromStdString(after.string()));
  ASSERT_FALSE(shot_before.isNull());
  ASSERT_FALSE(shot_after.isNull());
  const QImage cg03 = Picture("_CG03");
  EXPECT_EQ(shot_before.pixel(8 + 200, 8 + 100), cg03.pixel(200, 100));
  EXPECT_TRUE(shot_after == shot_before);
}

}  // namespace
}  // namespace tamrik::test
