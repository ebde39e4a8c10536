// The worst tick of scenario images made to keep the interpreter busy: loops that never
// reach a wait state, an expression as long as the image, random images. The tick's work
// budget must end each of these ticks well inside the 20 ms frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <random>

#include "bench_game.h"
#include "engine/shell/engine.h"

namespace tamrik::bench {
namespace {

using headless::HeadlessEngine;

constexpr std::size_t kImageSize = 65536;

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One tick, timed in CPU time of this thread.
double TimedTick(HeadlessEngine& h) {
  const double t0 = ThreadSeconds();
  h.Tick();
  return ThreadSeconds() - t0;
}

Bytes JumpTo(std::uint16_t target) { return Cat({{16}, W(target)}); }

// work[1] := 1 + 1 + ... with 10,000 additions (about 40 KB of expression code), again.
Bytes AdditionLoop() {
  Bytes b = Cat({{3}, W(1), {21}, W(1)});
  for (int i = 0; i < 10000; ++i) b.insert(b.end(), {21, 1, 0, 8});
  return Cat({b, {0}, JumpTo(0)});
}

// work[1] := 1 / 0, again: each evaluation draws the fault text.
Bytes DivideByZeroLoop() { return Cat({{3}, W(1), {21}, W(1), {21}, W(0), {13, 0}, JumpTo(0)}); }

// work[1] := (an expression with no value), again: the end code pops an empty stack.
Bytes EmptyStackLoop() { return Cat({{3}, W(1), {0}, JumpTo(0)}); }

// One expression that fills the image, made of codes that each draw the fault text.
Bytes MaximalExpression() {
  Bytes b = Cat({{3}, W(1), {21}, W(1)});
  const Bytes tail = Cat({{0}, JumpTo(0)});
  b.resize(kImageSize - tail.size(), 30);
  return Cat({b, tail});
}

// A text operand of name macros, in an instruction that reads it and goes on.
Bytes MacroTextLoop() {
  Bytes text(4096);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(16 + i % 16);
  text.push_back(0);
  return Cat({{32}, text, JumpTo(0)});
}

// Instructions of one byte with no effect, the whole image long.
Bytes NoOpLoop() {
  const Bytes tail = JumpTo(0);
  Bytes b(kImageSize - tail.size(), 35);
  return Cat({b, tail});
}

// Two pieces of music in turn, each about a minute of WAVE.
Bytes MusicSwitchLoop() { return Cat({{32}, Text("A"), {32}, Text("B"), JumpTo(0)}); }

Bytes StatusLoop() { return Cat({{51}, JumpTo(0)}); }
Bytes SceneLoop() { return Cat({{24}, Text("INIT")}); }
Bytes CallLoop() { return Cat({{25}, Text("SUB"), JumpTo(0)}); }
Bytes RestartLoop() { return Cat({{108}, JumpTo(0)}); }
Bytes RestoreCursorLoop() { return Cat({{49}, JumpTo(0)}); }

constexpr int kTicks = 20;

// A WAVE file of 16-bit stereo at 44.1 kHz with this many bytes of silence.
Bytes Wave(std::uint32_t data_bytes) {
  const auto le32 = [](std::uint32_t v) {
    return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  };
  Bytes b = Cat({{'R', 'I', 'F', 'F'}, le32(36 + data_bytes), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '},
                 le32(16), W(1), W(2), le32(44100), le32(176400), W(4), W(16),
                 {'d', 'a', 't', 'a'}, le32(data_bytes)});
  b.resize(b.size() + data_bytes, 0);
  return b;
}

// The scenario's first ticks one by one, after the untimed ones; the figure is the worst.
void Budget_WorstTick(benchmark::State& state, Bytes (*scenario)(), int untimed) {
  BenchGame game;
  game.Scenario("INIT", scenario());
  game.Scenario("SUB", {26});
  // WAVE music works here: the probe and two pieces.
  game.File("SOUND/QV00.WAV", Wave(17640));
  game.File("SOUND/A.WAV", Wave(176400 * 60));
  game.File("SOUND/B.WAV", Wave(176400 * 61));
  auto h = game.Start();
  for (int i = 0; i < untimed; ++i) h->Tick();
  double worst = 0;
  for (auto _ : state) {
    const double t = TimedTick(*h);
    worst = std::max(worst, t);
    state.SetIterationTime(t);
  }
  if (h->engine.shell.ended || h->engine.shell.MainProc) {
    state.SkipWithError("the scenario did not keep the interpreter busy");
  }
  state.counters["worst_ms"] = worst * 1e3;
}
#define BUDGET_CASE(name, untimed)                 \
  BENCHMARK_CAPTURE(Budget_WorstTick, name, name, untimed) \
      ->UseManualTime()                                     \
      ->Iterations(kTicks)                                  \
      ->Repetitions(1)
BUDGET_CASE(AdditionLoop, 0);
BUDGET_CASE(DivideByZeroLoop, 0);
BUDGET_CASE(EmptyStackLoop, 0);
BUDGET_CASE(MaximalExpression, 0);
BUDGET_CASE(MacroTextLoop, 0);
BUDGET_CASE(NoOpLoop, 0);
// The silent player of these runs reads each piece whole once to learn its length (a real
// player streams it); the loop is timed once both pieces are known.
BUDGET_CASE(MusicSwitchLoop, 1);
BUDGET_CASE(StatusLoop, 0);
BUDGET_CASE(SceneLoop, 0);
BUDGET_CASE(CallLoop, 0);
BUDGET_CASE(RestartLoop, 0);
BUDGET_CASE(RestoreCursorLoop, 0);

// Random images, short (the rest of the image stays zero) and full, each started afresh
// and run for its first ticks; the figure is the worst tick of all.
void Budget_RandomImages(benchmark::State& state) {
  double worst = 0;
  std::uint32_t seed = 0;
  for (auto _ : state) {
    std::mt19937 rng(++seed);
    Bytes image(seed % 2 ? 64 : kImageSize);
    for (auto& b : image) b = static_cast<std::uint8_t>(rng());
    BenchGame game;
    game.Scenario("INIT", image);
    auto h = game.Start();
    double image_worst = 0;
    for (int i = 0; i < kTicks && !h->engine.shell.ended; ++i) {
      image_worst = std::max(image_worst, TimedTick(*h));
    }
    worst = std::max(worst, image_worst);
    state.SetIterationTime(image_worst);
  }
  state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(Budget_RandomImages)->UseManualTime()->Iterations(100)->Repetitions(1);

}  // namespace
}  // namespace tamrik::bench
