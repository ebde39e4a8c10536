#!/usr/bin/env bash
# The browser page's benchmark, in headless Chromium: the bytes on the wire and the time to the
# title's picture for a cold and a warm visit, whether a reload without the server plays, and
# the page's tick over the demo route (median, 99th percentile, worst after the first) beside
# the native engine's, as a table of figures against their targets. Exit status 1 when a
# target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
export TAMRIK_BUILD="$PWD/build" TAMRIK_WEB_PAGE="$PWD/build-web/page"
out=build-web/bench
mkdir -p "$out"
node bench/web/visits.mjs >"$out/visits.json"
node bench/web/route_ticks.mjs --json >"$out/ticks.json" || true
native=()
if cmake --build build -j"$(nproc)" --target tamrik_bench >/dev/null 2>&1; then
  TAMRIK_DEMO_DATA="$PWD/build/demo/data" build/bench/tamrik_bench --benchmark_filter='^Playthrough' \
    --benchmark_format=json --benchmark_out_format=json --benchmark_out="$out/native.json" >/dev/null
  native=("$out/native.json")
fi
node bench/web/table.mjs "$out/visits.json" "$out/ticks.json" "${native[@]}"
