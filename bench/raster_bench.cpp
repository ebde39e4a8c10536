// The raster operations against one memcpy of a frame, and the presentation: whole ticks at
// a wait state, which overlay the cursor, present what changed of IMG into Disp and remove
// the cursor again; with the mouse still, with the mouse moving, and with a new picture
// every tick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_game.h"
#include "engine/graphics/display.h"
#include "engine/shell/engine.h"
#include "engine/shell/options.h"

namespace tamrik::bench {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;

void Reference_Memcpy(benchmark::State& state) {
  const Surface src = BusyPicture(kW, kH, 1);
  std::vector<std::uint32_t> dst(static_cast<std::size_t>(kW) * kH);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.Data(), dst.size() * 4);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(Reference_Memcpy);

void Raster_CopyRect(benchmark::State& state, CopyMode mode) {
  const Surface src = BusyPicture(kW, kH, 1);
  Surface dst = BusyPicture(kW, kH, 2);
  dst.copy_mode = mode;
  for (auto _ : state) {
    dst.CopyRect(dst.Bounds(), src, src.Bounds());
    benchmark::DoNotOptimize(dst.Data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK_CAPTURE(Raster_CopyRect, SrcCopy, CopyMode::SrcCopy);
BENCHMARK_CAPTURE(Raster_CopyRect, SrcAnd, CopyMode::SrcAnd);
BENCHMARK_CAPTURE(Raster_CopyRect, SrcPaint, CopyMode::SrcPaint);
BENCHMARK_CAPTURE(Raster_CopyRect, MergePaint, CopyMode::MergePaint);
BENCHMARK_CAPTURE(Raster_CopyRect, NotSrcCopy, CopyMode::NotSrcCopy);

// A wait state that waits for nothing: the tick does only its fixed work.
const WaitState kIdle{"Idle", [](Engine&) {}};

// A wait state that draws a whole new picture into IMG every tick, alternating two.
const WaitState kNewPicture{"NewPicture", [](Engine& e) {
  static const Surface pictures[] = {BusyPicture(kW, kH, 4), BusyPicture(kW, kH, 5)};
  e.gfx.IMG.Draw(0, 0, pictures[e.shell.tick % 2]);
}};

// An engine with a busy picture at a wait state, at a scale, with the mouse over the picture.
std::unique_ptr<headless::HeadlessEngine> StartPresenting(const BenchGame& game, int scale,
                                                          const WaitState& wait) {
  game.Scenario("INIT", {107, 1, 16, 0, 0});
  auto h = game.Start();
  Engine& e = h->engine;
  e.gfx.IMG.Draw(0, 0, BusyPicture(kW, kH, 3));
  e.gfx.BMP.Draw(0, 0, e.gfx.IMG);
  const int w = scale * 640 / 100;
  SetDisp(e, w, w * 75 / 100);
  e.shell.MainProc = &wait;
  h->cursor.position = {e.gfx.Disp.Left + w / 2, e.gfx.Disp.Top + w / 4};
  h->Tick();
  return h;
}

// A tick at a wait with the mouse still: nothing changed, nothing is presented.
void Tick_Present(benchmark::State& state) {
  BenchGame game;
  auto h = StartPresenting(game, static_cast<int>(state.range(0)), kIdle);
  for (auto _ : state) h->Tick();
}
BENCHMARK(Tick_Present)->ArgName("scale")->Arg(50)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

// A tick at a wait with the mouse moving: the cursor's old and new places are presented.
void Tick_PresentMovingMouse(benchmark::State& state) {
  BenchGame game;
  auto h = StartPresenting(game, static_cast<int>(state.range(0)), kIdle);
  int step = 0;
  for (auto _ : state) {
    h->cursor.position.x += ++step % 64 < 32 ? 3 : -3;
    h->Tick();
  }
}
BENCHMARK(Tick_PresentMovingMouse)->ArgName("scale")->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

// A tick whose picture changes entirely: compared, then presented whole.
void Tick_PresentWholeFrame(benchmark::State& state) {
  BenchGame game;
  auto h = StartPresenting(game, static_cast<int>(state.range(0)), kNewPicture);
  for (auto _ : state) h->Tick();
}
BENCHMARK(Tick_PresentWholeFrame)->ArgName("scale")->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

// A whole tick with a whole new frame on a 3840 x 2160 screen in the "fit" display mode: the
// picture fills 2880 x 2160, stretched by nearest neighbour (0) or smoothly (1). It must stay
// well within the tick's budget.
void Present4K_WholeFrame(benchmark::State& state) {
  BenchGame game;
  auto h = StartPresenting(game, 100, kNewPicture);
  Engine& e = h->engine;
  h->window.Resize(3840, 2160);
  EngineOptions options;
  options.display = DisplayMode::Fit;
  options.smooth = state.range(0) == 1;
  ApplyOptions(e, options);
  ScreenResized(e);
  h->cursor.position = {e.gfx.Disp.Left + 1440, e.gfx.Disp.Top + 1080};
  h->Tick();
  for (auto _ : state) h->Tick();
}
BENCHMARK(Present4K_WholeFrame)->ArgName("fit_smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamrik::bench
