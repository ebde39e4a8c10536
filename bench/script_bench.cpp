// The interpreter against the same work written in C++, the expression evaluator and the
// text operand decoder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench_game.h"
#include "engine/script/image.h"
#include "engine/script/interpreter.h"
#include "engine/script/stores.h"
#include "engine/shell/engine.h"

namespace tamrik::bench {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "benchmark set-up: %s\n", what);
  std::abort();
}

// One tick of a scenario that counts to 1000 with arithmetic and conditional jumps, then
// pauses for a tick: 1000 rounds of five instructions, plus the jump back, the reset and
// the pause.
constexpr std::uint16_t kRounds = 1000;
constexpr std::int64_t kInstructionsPerTick = 5 * kRounds + 3;

Bytes CountingScenario() {
  return Cat({{0}, W(1), W(0),                                     // 0: work[1] := 0
              {8}, W(1), W(1),                                     // 5: work[1] += 1
              {9}, W(2), W(1),                                     // 10: work[2] += work[1]
              {13}, W(3), W(2),                                    // 15: work[3] -= work[2]
              {27}, W(7), W(30),                                   // 20: flag 7 clear: to 30
              {0}, W(9), W(9),                                     // 25: (jumped over)
              {17, 22}, W(1), {21}, W(kRounds), {6, 0}, W(5),      // 30: work[1] < 1000: to 5
              {107, 1},                                            // 41: pause one tick
              {16}, W(0)});                                        // 43: to 0
}

void Script_Interpreter(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", CountingScenario());
  auto h = game.Start();
  Engine& e = h->engine;
  RunInterpreter(e);
  if (e.script.work[1] != kRounds || e.script.inx != 43) Fail("the counting scenario went astray");
  for (auto _ : state) {
    e.shell.MainProc = nullptr;
    RunInterpreter(e);
  }
  if (e.script.work[1] != kRounds) Fail("the counting scenario went astray");
  state.SetItemsProcessed(state.iterations() * kInstructionsPerTick);
}
BENCHMARK(Script_Interpreter)->Unit(benchmark::kMicrosecond);

// The interpreter's limit: the counting scenario's work on the same stores, each round
// reading and writing them in memory as the instructions do.
void Script_Native(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", CountingScenario());
  auto h = game.Start();
  ScriptState& s = h->engine.script;
  for (auto _ : state) {
    s.work[1] = 0;
    do {
      s.work[1] = static_cast<std::int16_t>(s.work[1] + 1);
      s.work[2] = static_cast<std::int16_t>(s.work[2] + s.work[1]);
      s.work[3] = static_cast<std::int16_t>(s.work[3] - s.work[2]);
      if (((s.flag[0] >> 7) & 1) != 0) s.work[9] = 9;
      benchmark::ClobberMemory();
    } while (!(s.work[1] >= kRounds));
  }
  state.SetItemsProcessed(state.iterations() * kInstructionsPerTick);
}
BENCHMARK(Script_Native)->Unit(benchmark::kMicrosecond);

void Script_Evaluate(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", {107, 1, 16, 0, 0});
  auto h = game.Start();
  Engine& e = h->engine;
  // ((work[1] * 3 + work[2]) mod 7) + flag 5: ten codes with the end code.
  const Bytes expr = Cat({{22}, W(1), {21}, W(3), {12, 22}, W(2), {8, 21}, W(7), {14, 23}, W(5),
                          {8, 0}});
  constexpr std::uint16_t kAt = 1000;
  std::copy(expr.begin(), expr.end(), e.script.snx.begin() + kAt);
  e.script.work[1] = 1234;
  e.script.work[2] = -77;
  e.script.flag[0] = 1 << 5;
  SetInx(e, kAt);
  if (Evaluate(e) != (1234 * 3 - 77) % 7 + 1) Fail("the expression gave a wrong value");
  for (auto _ : state) {
    SetInx(e, kAt);
    benchmark::DoNotOptimize(Evaluate(e));
  }
}
BENCHMARK(Script_Evaluate);

void Script_FetchText(benchmark::State& state) {
  BenchGame game;
  game.Scenario("INIT", {107, 1, 16, 0, 0});
  auto h = game.Start();
  Engine& e = h->engine;
  e.script.mcr[0] = "\x96\xbc\x91\x4f\x82\xa0";  // three double-byte characters
  e.script.mcr[1] = "\x83\x41\x83\x43\x83\x45\x83\x47";
  // Double-byte characters, two name macros, a colour code and a new line, repeated until
  // the decoded text passes 255 bytes and is cut.
  const Bytes round = {0x82, 0xa0, 0x82, 0xa2, 16, 'A', 3, 2, 0x82, 0xa4, 17, 1};
  Bytes text;
  for (int i = 0; i < 16; ++i) text.insert(text.end(), round.begin(), round.end());
  text.push_back(0);
  constexpr std::uint16_t kAt = 2000;
  std::copy(text.begin(), text.end(), e.script.snx.begin() + kAt);
  SetInx(e, kAt);
  if (FetchText(e).size() != 255) Fail("the text operand was not cut at 255 bytes");
  for (auto _ : state) {
    SetInx(e, kAt);
    benchmark::DoNotOptimize(FetchText(e));
  }
}
BENCHMARK(Script_FetchText);

}  // namespace
}  // namespace tamrik::bench
