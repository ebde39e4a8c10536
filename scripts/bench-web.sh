#!/usr/bin/env bash
# The browser page's tick cost over the demo route, measured in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
TAMRIK_BUILD="$PWD/build" TAMRIK_WEB_PAGE="$PWD/build-web/page" node bench/web/route_ticks.mjs
