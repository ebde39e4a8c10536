// A whole headless playthrough of the bundled demo title, start-up to the end instruction:
// ticks per second of CPU time (the summary sets them against real time, 50 ticks a
// second) and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/shell/engine.h"
#include "platform/headless/headless_engine.h"
#include "platform/headless/input_script.h"

namespace tamrik::bench {
namespace {

namespace fs = std::filesystem;

// Where the window shows canvas pixel (0, 0) on the default 1024 x 768 screen at 100 %.
constexpr int kDispX = 192, kDispY = 144;

// A player that answers whatever the game waits for: clicks through the text, takes the
// menu rows and picture points of its plan, gives names, and cancels the save panel.
class Player {
 public:
  explicit Player(const fs::path& slots) {
    StartupOptions options;
    options.exe_folder = slots.string() + "/";
    options.data_dir = std::string(TAMRIK_DEMO_DIR) + "/data/";
    h_.Start(options);
  }

  // Plays to the end; returns the number of ticks.
  int Play(int limit) {
    int tick = 0;
    while (tick < limit && !h_.engine.shell.ended) {
      Decide();
      ++tick;
      h_.Tick();
    }
    return tick;
  }

  bool Ended() const { return h_.engine.shell.ended; }

 private:
  void Decide() {
    const Engine& e = h_.engine;
    const std::string_view proc = e.shell.MainProc ? e.shell.MainProc->name : "";
    const Control* name_panel = e.controls.Find("NamePanel");
    const Control* save_panel = e.controls.Find("SavePanel");
    if (name_panel && name_panel->visible && !names_.empty()) {
      const auto [given, family] = names_.front();
      names_.pop_front();
      Input("widget FirstNameEdit text " + given);
      Input("widget SecondNameEdit text " + family);
      Input("widget NameEntryButton click");
    } else if (save_panel && save_panel->visible) {
      Input("widget SaveCancelButton click");
    } else if (proc == "ClickWaitProc" || (proc == "TypeProc" && e.text.cwait)) {
      Input("click left");
    } else if (proc == "ChoiceProc" && !choices_.empty()) {
      const int row = choices_.front() - 1;
      choices_.pop_front();
      Input("move " + std::to_string(kDispX + 100) + " " +
            std::to_string(kDispY + 380 + 19 * row + 8));
      Input("click left");
    } else if (proc == "PickPressProc" && !picks_.empty() && !pressed_) {
      // The pick's cursors point 16 pixels right of and below where they are drawn.
      const auto [x, y] = picks_.front();
      picks_.pop_front();
      Input("move " + std::to_string(kDispX + x - 16) + " " + std::to_string(kDispY + y - 16));
      Input("down left");
      pressed_ = true;
    } else if (pressed_) {
      Input("up");
      pressed_ = false;
    }
  }

  void Input(const std::string& line) {
    std::string error;
    const auto events = headless::ParseInputScript("1 " + line + "\n", error);
    if (!events) {
      std::fprintf(stderr, "playthrough input: %s\n", error.c_str());
      std::abort();
    }
    headless::ApplyInput(h_, events->front());
  }

  headless::HeadlessEngine h_;
  // New game; sweets on the way; no save; in the club room the cat (twice), the book, a
  // bare wall and at last the telescope; on the hill the wish said out loud; then quit.
  std::deque<int> choices_ = {1, 1, 2, 2, 1, 2};
  std::deque<std::pair<int, int>> picks_ = {
      {8 + 266, 8 + 248}, {8 + 266, 8 + 248}, {8 + 146, 8 + 249}, {8 + 460, 8 + 60},
      {8 + 388, 8 + 186}};
  std::deque<std::pair<std::string, std::string>> names_ = {{"ハル", "日向"},
                                                            {"ミオ", "月島"}};
  bool pressed_ = false;
};

void Playthrough_Demo(benchmark::State& state) {
  const fs::path demo = TAMRIK_DEMO_DIR;
  if (!fs::exists(demo / "DATA00")) {
    state.SkipWithError("no demo title: build the demo_data target");
    return;
  }
  const fs::path slots = fs::temp_directory_path() / ("tamrik-bench-slots." + std::to_string(::getpid()));
  int ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(slots);
    fs::create_directories(slots);
    fs::copy_file(demo / "DATA00", slots / "DATA00");
    state.ResumeTiming();
    Player player(slots);
    ticks = player.Play(100000);
    if (!player.Ended()) {
      state.SkipWithError("the demo did not reach its end");
      break;
    }
  }
  fs::remove_all(slots);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["ticks"] = ticks;
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(Playthrough_Demo)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamrik::bench
