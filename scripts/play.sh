#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo title: the installer on the
# distribution medium (build/medium) installs it on first use and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target medium
exec build/medium/setup "$@"
