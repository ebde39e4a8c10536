#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for the given number of seconds (default 600), starting from the
# committed seeds in fuzz/corpus/<target>/. New inputs collect in build-fuzz/corpus/<target>/,
# findings in build-fuzz/findings/<target>/. Exits non-zero when any target found a fault.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600, scripts/fuzz.sh 60 profile
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-600}
shift || true

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMRIK_FUZZ=ON -DTAMRIK_SANITIZE=ON -DTAMRIK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in build-fuzz/fuzz/*_fuzzer; do targets+=("$(basename "${f%_fuzzer}")"); done
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export QT_QPA_PLATFORM=offscreen

# Inputs up to one whole scenario image and its input events for the interpreter, a little
# more than a slot file for the slot target.
max_len() { case $1 in interpreter) echo 67200 ;; slot) echo 1200 ;; *) echo 8192 ;; esac; }

failed=()
for t in "${targets[@]}"; do
  bin=build-fuzz/fuzz/${t}_fuzzer
  [ -x "$bin" ] || { echo "fuzz.sh: no target '$t'" >&2; exit 2; }
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t" "fuzz/corpus/$t"
  args=(-max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 -max_len="$(max_len "$t")"
        -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t/")
  [ -f "fuzz/$t.dict" ] && args+=(-dict="fuzz/$t.dict")
  echo "== $t: ${seconds}s"
  if ! "$bin" "${args[@]}" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
      >"build-fuzz/findings/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "build-fuzz/findings/$t.log"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' \
    "build-fuzz/findings/$t.log" | tr '\n' ' '
  echo
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
