#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints each figure against its limit on this machine:
# a tick against the 20 ms frame budget, the worst tick of scenario images made to keep the
# interpreter busy against the whole frame, a raster operation against one memcpy of a frame,
# the interpreter against the same work in C++, the demo playthrough against real time.
#
#   scripts/bench.sh [--build DIR] [--repetitions N]
#
# Figures are medians of N repetitions (default 5) of the CPU time of the benchmark thread,
# which other processes on a busy machine disturb little. The JSON of each run is kept in
# DIR/bench/. The exit status is 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
repetitions=5
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --repetitions) repetitions=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--repetitions N]" >&2; exit 2 ;;
  esac
done

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tamrik_bench demo_data >/dev/null 2>&1 ||
  cmake --build "$build" -j"$(nproc)" --target tamrik_bench >/dev/null

out="$build/bench"
mkdir -p "$out"
rm -f "$out"/*.json
export QT_QPA_PLATFORM=offscreen
export TAMRIK_DEMO_DATA="${TAMRIK_DEMO_DATA:-$PWD/$build/demo/data}"
run() {  # run NAME FILTER: one process per group, so that its peak memory is its own
  "$build/bench/tamrik_bench" --benchmark_filter="$2" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out_format=json --benchmark_out="$out/$1.json" \
    >/dev/null
}
# The playthrough runs alone: its peak memory is that of its own process.
run engine "^(Reference|Raster|Tick|Script)"
run budget "^Budget"
run playthrough "^Playthrough"

awk -v host="$(uname -m), $(nproc) cores" '
  function unit_ns(u) { return u == "ns" ? 1 : u == "us" ? 1e3 : u == "ms" ? 1e6 : 1e9 }
  function show(ns) {
    if (ns >= 1e6) return sprintf("%.2f ms", ns / 1e6)
    if (ns >= 1e3) return sprintf("%.1f us", ns / 1e3)
    return sprintf("%.0f ns", ns)
  }
  function verdict(ok) { if (!ok) failed = 1; return ok ? "PASS" : "FAIL" }
  function row(figure, measured, ratio, target, result) {
    printf "| %s | %s | %s | %s | %s |\n", figure, measured, ratio, target, result
  }
  /^    \{/ { name = ""; median = 0; iteration = 0; delete f }
  /"run_name":/ {
    v = $0; sub(/.*"run_name": "/, "", v); sub(/".*/, "", v)
    sub(/\/iterations:[0-9]+\/repeats:1\/manual_time$/, "", v); sub(/\/(manual_time|iterations:1)$/, "", v)
    name = v
  }
  /"aggregate_name": "median"/ { median = 1 }
  /"run_type": "iteration"/ { iteration = 1 }
  /^      "[a-z_]+": [-0-9.e+]+,?$/ {
    k = $1; gsub(/[":]/, "", k); v = $2; sub(/,$/, "", v); f[k] = v
  }
  /"time_unit":/ { u = $0; sub(/.*"time_unit": "/, "", u); sub(/".*/, "", u); f["unit"] = u }
  /^    \}/ {
    if (name == "" || !(median || iteration)) next
    if (iteration && (name in ns)) next
    order[++count] = name
    ns[name] = f["cpu_time"] * unit_ns(f["unit"])
    for (k in f) val[name, k] = f[k]
  }
  END {
    budget = 20e6
    printf "Medians of CPU time on %s.\n\n", host
    row("Figure", "Median", "Ratio", "Target", "Result")
    row("---", "---", "---", "---", "---")
    ref = ns["Reference_Memcpy"]
    for (i = 1; i <= count; ++i) {
      n = order[i]; t = ns[n]
      if (n == "Reference_Memcpy") {
        row("memcpy of a 640 x 480 x 4 frame", show(t), "1", "reference", "")
      } else if (n ~ /^Raster_/ && ref > 0) {
        r = t / ref
        row(n, show(t), sprintf("%.2f x memcpy", r), "<= 2 x", verdict(r <= 2))
      } else if (n ~ /^Present4K_/) {
        r = t / budget
        row(n, show(t), sprintf("%.2f %% of 20 ms", 100 * r), "< 50 %", verdict(r < 0.5))
      } else if (n ~ /^Tick_/) {
        r = t / budget
        row(n, show(t), sprintf("%.2f %% of 20 ms", 100 * r), "< 10 %", verdict(r < 0.1))
      } else if (n == "Script_Interpreter") {
        native = ns["Script_Native"]; ips = val[n, "items_per_second"]
        r = native > 0 ? t / native : 0
        row("interpreter, one tick of 5003 instructions", show(t),
            sprintf("%.1f x native", r), "<= 30 x", verdict(native > 0 && r <= 30))
        row("interpreter speed", sprintf("%.1f M instr/s", ips / 1e6), "", "> 50 M/s",
            verdict(ips > 50e6))
      } else if (n == "Script_Native") {
        row("the same work in C++", show(t), "1", "reference", "")
      } else if (n ~ /^Script_/) {
        row(n, show(t), sprintf("%.3f %% of 20 ms", 100 * t / budget), "", "")
      } else if (n ~ /^Budget_/) {
        w = val[n, "worst_ms"] * 1e6; sub(/^Budget_(WorstTick\/)?/, "", n)
        row("worst tick: " n, show(w), sprintf("%.0f %% of 20 ms", 100 * w / budget), "< 20 ms",
            verdict(w < budget))
      } else if (n ~ /^Playthrough_/) {
        tps = val[n, "ticks"] / (t / 1e9); mb = val[n, "peak_rss_mb"]
        row(sprintf("%s (%d ticks)", n, val[n, "ticks"]), sprintf("%.0f ticks/s", tps),
            sprintf("%.0f x real time", tps / 50), ">= 100 x", verdict(tps / 50 >= 100))
        row(n " peak memory", sprintf("%.1f MB", mb), "", "< 80 MB", verdict(mb < 80))
      } else {
        row(n, show(t), "", "", "")
      }
    }
    exit failed
  }
' "$out"/*.json
