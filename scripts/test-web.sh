#!/usr/bin/env bash
# The browser tests: the page built (scripts/build-web.sh) and played in headless Chromium
# and Firefox ESR against the desktop build's runner, and the music player on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
export TAMRIK_BUILD="$PWD/build" TAMRIK_WEB_PAGE="$PWD/build-web/page"
tests=()
for name in route input files panels page phone access saves offline fonts; do tests+=("platform/web/tests/$name.test.mjs"); done
node --test platform/web/tests/{codec,pacing,serve,slot_archive,storage}.test.mjs "${tests[@]}"
# The same in Firefox ESR, wherever its WebDriver can take the step.
TAMRIK_BROWSER=firefox node --test "${tests[@]}"
node platform/web/tests/music.test.mjs
