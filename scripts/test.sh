#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the normal build, the
# browser build in headless Chromium, then the sanitizer build and a short run of each fuzz
# target when TAMRIK_SANITIZE_TOO=1 (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
TAMRIK_SKIP_DESKTOP_BUILD=1 scripts/test-web.sh

if [ "${TAMRIK_SANITIZE_TOO:-0}" = 1 ]; then
  CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTAMRIK_SANITIZE=ON -DTAMRIK_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
  # A short run of each fuzz target (a third build with only the targets and their libraries).
  scripts/fuzz.sh "${TAMRIK_FUZZ_SECONDS:-20}"
fi
