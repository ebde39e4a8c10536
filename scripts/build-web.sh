#!/usr/bin/env bash
# Installs what is missing and builds the browser page into build-web/page: the desktop build
# first (it makes the demo title's data, which the page carries), then the engine compiled to
# WebAssembly with Debian's emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web

jobs=$(nproc)
if [ "${TAMRIK_SKIP_DESKTOP_BUILD:-0}" != 1 ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$jobs" --target demo_data tamrik-run tamrik-demo-route
fi
# Debian's emscripten runs its JavaScript optimizer under the system's Node.js, which finds
# the acorn parser there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S platform/web -B build-web -DTAMRIK_DEMO_DATA="$PWD/build/demo"
cmake --build build-web -j"$jobs"
