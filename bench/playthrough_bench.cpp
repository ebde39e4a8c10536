// A whole headless playthrough of the bundled demo title, start-up to the end instruction:
// ticks per second of CPU time (the summary sets them against real time, 50 ticks a
// second) and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "demo/player/demo_player.h"

namespace tamrik::bench {
namespace {

namespace fs = std::filesystem;

void Playthrough_Demo(benchmark::State& state) {
  const fs::path title = TAMRIK_DEMO_DIR;
  if (!fs::exists(title / "DATA00")) {
    state.SkipWithError("no demo title: build the demo_data target");
    return;
  }
  const fs::path slots =
      fs::temp_directory_path() / ("tamrik-bench-slots." + std::to_string(::getpid()));
  int ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(slots);
    fs::create_directories(slots);
    fs::copy_file(title / "DATA00", slots / "DATA00");
    state.ResumeTiming();
    demo::Player player(title / "data", slots, demo::StraightThroughPlan());
    player.Play(100000);
    ticks = player.tick();
    if (!player.engine().shell.ended) {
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
