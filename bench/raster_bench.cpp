// The raster operations against one memcpy of a frame, and the presentation: a whole tick
// with an idle wait state, which overlays the cursor, stretches IMG into Disp and removes
// the cursor again.
#include <benchmark/benchmark.h>

#include <cstring>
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

void Tick_Present(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", {107, 1, 16, 0, 0});
  auto h = game.Start();
  Engine& e = h->engine;
  e.gfx.IMG.Draw(0, 0, BusyPicture(kW, kH, 3));
  e.gfx.BMP.Draw(0, 0, e.gfx.IMG);
  const int w = static_cast<int>(state.range(0)) * 640 / 100;
  SetDisp(e, w, w * 75 / 100);
  e.shell.MainProc = &kIdle;
  h->cursor.position = {e.gfx.Disp.Left + w / 2, e.gfx.Disp.Top + w / 4};
  for (auto _ : state) h->Tick();
}
BENCHMARK(Tick_Present)->ArgName("scale")->Arg(50)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

// The same tick on a 3840 x 2160 screen in the "fit" display mode: the picture fills
// 2880 x 2160, stretched by nearest neighbour (0) or smoothly (1).
void Tick_Present4K(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", {107, 1, 16, 0, 0});
  auto h = game.Start();
  Engine& e = h->engine;
  h->window.Resize(3840, 2160);
  EngineOptions options;
  options.display = DisplayMode::Fit;
  options.smooth = state.range(0) == 1;
  ApplyOptions(e, options);
  ScreenResized(e);
  e.gfx.IMG.Draw(0, 0, BusyPicture(kW, kH, 3));
  e.gfx.BMP.Draw(0, 0, e.gfx.IMG);
  e.shell.MainProc = &kIdle;
  h->cursor.position = {e.gfx.Disp.Left + 1440, e.gfx.Disp.Top + 1080};
  for (auto _ : state) h->Tick();
}
BENCHMARK(Tick_Present4K)->ArgName("fit_smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tamrik::bench
