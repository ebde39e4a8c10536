// The most expensive tick of each wait state, measured as the whole tick (the wait state
// or the interpreter, the cursor overlay, the presentation at 100 % and the cursor removal).
// Each scenario loops; the ticks before the measured one run untimed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_game.h"
#include "engine/graphics/anime.h"
#include "engine/graphics/transition.h"
#include "engine/shell/engine.h"
#include "engine/shell/tick.h"
#include "engine/text/choice.h"
#include "engine/text/message.h"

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

// The first tick of a message at speed 0: a whole page of 96 full-width characters typed.
void Tick_TypePage(benchmark::State& state) {
  BenchGame game;
  std::string page;
  for (int i = 0; i < 96; ++i) {
    page += static_cast<char>(0x82);
    page += static_cast<char>(0xA0 + 2 * (i % 40));  // hiragana, a few dozen distinct
  }
  game.Scenario("INIT", Cat({{29, 1}, Text(page), {16}, W(0)}));
  auto h = game.Start();
  h->engine.text.msg.spd = 0;
  MeasureTicks(state, *h, [](Engine& e) {
    return e.shell.MainProc == &TypeProc && e.text.txp == 1 && !e.text.cwait;
  });
}
BENCHMARK(Tick_TypePage)->Unit(benchmark::kMicrosecond);

// A choice menu whose mouse moves to the other row every tick: two rows redrawn.
void Tick_ChoiceHover(benchmark::State& state) {
  BenchGame game;
  const std::string row = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8";
  game.Scenario("INIT", Cat({{23}, W(1), Text(row), Text(row), Text(row), {0, 16}, W(0)}));
  auto h = game.Start();
  Engine& e = h->engine;
  TickUntil(*h, [](Engine& e) { return e.shell.MainProc == &ChoiceProc; });
  int r = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r = 1 - r;
    h->cursor.position = {e.gfx.Disp.Left + 100, e.gfx.Disp.Top + 380 + 19 * r + 8};
    state.ResumeTiming();
    h->Tick();
  }
}
BENCHMARK(Tick_ChoiceHover)->Unit(benchmark::kMicrosecond);

// A frame of an animation: a 256 x 192 frame of the strip into IMG.
void Tick_Anime(benchmark::State& state) {
  BenchGame game;
  game.Picture("BA01", BusyPicture(256, 192 * 6, 11));
  game.Scenario("INIT", {46, 1, 107, 1, 16, 0, 0});
  auto h = game.Start();
  MeasureTicks(state, *h, [](Engine& e) { return e.shell.MainProc == &AnimeProc; });
}
BENCHMARK(Tick_Anime)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamrik::bench
