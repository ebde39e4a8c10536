#!/usr/bin/env bash
# Installs what is missing, builds, and plays the demo title.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
echo "The demo title is not bundled yet." >&2
