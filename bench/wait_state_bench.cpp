// The most expensive tick of each wait state, measured as the whole tick (the wait state
// or the interpreter, the cursor overlay, the presentation at 100 % and the cursor removal).
// Each scenario loops; the ticks before the measured one run untimed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_game.h"
#include "engine/graphics/transition.h"
#include "engine/shell/engine.h"
#include "engine/shell/tick.h"

namespace tamrik::bench {
namespace {

using headless::HeadlessEngine;

// Runs ticks until ready(engine) holds before the next one.
template <typename Ready>
void TickUntil(HeadlessEngine& h, Ready ready) {
  for (int i = 0; i < 10000; ++i) {
    if (ready(h.engine)) return;
    h.Tick();
  }
  std::fprintf(stderr, "benchmark set-up: the scenario never reached the measured tick\n");
  std::abort();
}

// Times one tick per iteration: the first for which ready holds beforehand.
template <typename Ready>
void MeasureTicks(benchmark::State& state, HeadlessEngine& h, Ready ready) {
  for (auto _ : state) {
    state.PauseTiming();
    TickUntil(h, ready);
    state.ResumeTiming();
    h.Tick();
  }
}

void HoldCtrl(HeadlessEngine& h) { FormKeyDown(h.engine, Modifiers{.ctrl = true}); }

// Picture changes in a loop: 103 white or 104 black, then the picture, then back.
Bytes PictureLoop(bool white, const std::string& picture) {
  return Cat({{static_cast<std::uint8_t>(white ? 103 : 104), 40}, Text(picture), {16}, W(0)});
}

// The tick of the picture instruction: the picture and the mesh are loaded.
void Tick_PictureStart(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", PictureLoop(false, "BG01"));
  auto h = game.Start();
  HoldCtrl(*h);
  MeasureTicks(state, *h, [](Engine& e) { return e.shell.MainProc == nullptr; });
}
BENCHMARK(Tick_PictureStart)->Unit(benchmark::kMicrosecond);

// A covering or uncovering tick with Ctrl held: eight or nine mesh steps at once.
void Tick_Mesh(benchmark::State& state, const WaitState* phase, bool white) {
  BenchGame game;
  game.Scenario("INIT", PictureLoop(white, "BG01"));
  auto h = game.Start();
  HoldCtrl(*h);
  MeasureTicks(state, *h,
               [phase](Engine& e) { return e.shell.MainProc == phase && e.gfx.cgstep == 0; });
}
BENCHMARK_CAPTURE(Tick_Mesh, MeshOutCtrlBlack, &MeshOutProc, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tick_Mesh, MeshOutCtrlWhite, &MeshOutProc, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tick_Mesh, MeshInCtrlBlack, &MeshInProc, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tick_Mesh, MeshInCtrlWhite, &MeshInProc, true)->Unit(benchmark::kMicrosecond);

// The swap to a framed picture: the frame, the mesh again and the status column.
void Tick_SwapFramed(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", PictureLoop(false, "_CG01"));
  auto h = game.Start();
  HoldCtrl(*h);
  MeasureTicks(state, *h, [](Engine& e) { return e.shell.MainProc == &SwapProc; });
}
BENCHMARK(Tick_SwapFramed)->Unit(benchmark::kMicrosecond);

// The status screen instruction: the whole column drawn into BMP, then BMP onto IMG.
void Tick_StatusScreen(benchmark::State& state) {
  BenchGame game;
  Bytes vars;
  for (std::uint16_t v = 1; v <= 11; ++v) vars = Cat({vars, W(v)});
  game.Scenario("INIT", Cat({{52}, vars, {51, 107, 1, 16}, W(23)}));
  auto h = game.Start();
  Engine& e = h->engine;
  for (int v = 1; v <= 11; ++v) e.script.work[v] = static_cast<std::int16_t>(v * 73);
  e.script.mcr[0] = "\x82\xa0\x82\xa2\x82\xa4";
  e.script.mcr[1] = "\x82\xa6\x82\xa8";
  MeasureTicks(state, *h, [](Engine& e) { return e.shell.MainProc == nullptr; });
}
BENCHMARK(Tick_StatusScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamrik::bench
