// Throughput of the interpreter loop, the expression evaluator and the scenario tools.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/script/image.h"
#include "engine/script/interpreter.h"
#include "engine/script/stores.h"
#include "platform/headless/headless_engine.h"
#include "tools/scenario/assembler.h"
#include "tools/scenario/disassembler.h"

namespace tamrik {
namespace {

// A loop of arithmetic, an expression and a conditional jump that never reaches a wait
// state: one RunInterpreter call spends the whole work of a tick, one unit a byte read.
void BM_InterpreterTickBudget(benchmark::State& state) {
  headless::HeadlessEngine h;
  const auto program = scenario::Assemble(R"(
loop:   add 1, 1
        addcalc 2, work[1] * 3 + 7
        jumpifnot work[1] < 30000 & flag[3] == 0, reset
        jump loop
reset:  set 1, 0
        jump loop
)",
                                          "bench.tas");
  std::copy(program.bytes.begin(), program.bytes.end(), h.engine.script.snx.begin());
  for (auto _ : state) {
    SetInx(h.engine, 0);
    RunInterpreter(h.engine);
  }
  state.SetBytesProcessed(state.iterations() * kTickWork);
}
BENCHMARK(BM_InterpreterTickBudget)->Unit(benchmark::kMillisecond);

void BM_Evaluate(benchmark::State& state) {
  headless::HeadlessEngine h;
  const std::uint8_t code[] = {22, 3, 0, 21, 5, 0, 8, 21, 10, 0, 3, 0};  // work[3] + 5 < 10
  std::copy(std::begin(code), std::end(code), h.engine.script.snx.begin());
  for (auto _ : state) {
    SetInx(h.engine, 0);
    benchmark::DoNotOptimize(Evaluate(h.engine));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Evaluate);

// A full 64 KB image of random bytes: disassembly, then assembly of the listing.
void BM_DisassembleAndAssemble64K(benchmark::State& state) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> image(65536);
  for (auto& b : image) b = static_cast<std::uint8_t>(rng() % 2 ? rng() % 32 : rng());
  for (auto _ : state) {
    const std::string listing = scenario::Disassemble(image);
    benchmark::DoNotOptimize(scenario::Assemble(listing, "bench.tas"));
  }
  state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_DisassembleAndAssemble64K)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamrik
