#!/usr/bin/env bash
# Builds the engine and measures the CPU share of its real window while the demo waits at
# its title's click wait, under Xvfb: 1024 x 768 and 1920 x 1080 at 100 %, 1920 x 1080 at
# 150 %, each with the mouse still and then moving (bench/window_cpu.py does the measuring).
#
#   scripts/bench-window.sh [--build DIR] [--binary FILE] [--seconds N] [--config WxH@SCALE]...
#
# Needs Xvfb, python3 and the X test extension's library (libXtst). The figures are shares
# of one core over wall time, so other work on the machine disturbs them little but a
# machine under heavy load delays the engine's timer; the script prints the load average.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
binary=
extra=()
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --seconds|--config) extra+=("$1" "$2"); shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--binary FILE] [--seconds N] [--config WxH@SCALE]..." >&2; exit 2 ;;
  esac
done

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tamrik demo_data >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
exec python3 bench/window_cpu.py --binary "${binary:-$build/tamrik}" --data "$build/demo/data" \
  --slot "$build/demo/DATA00" "${extra[@]}"
