#!/usr/bin/env bash
# The browser tests: the page built (scripts/build-web.sh) and played in headless Chromium
# against the desktop build's runner, and the music player on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
export TAMRIK_BUILD="$PWD/build" TAMRIK_WEB_PAGE="$PWD/build-web/page"
node --test platform/web/tests/pacing.test.mjs platform/web/tests/route.test.mjs \
  platform/web/tests/files.test.mjs platform/web/tests/panels.test.mjs platform/web/tests/page.test.mjs \
  platform/web/tests/phone.test.mjs platform/web/tests/access.test.mjs
node platform/web/tests/music.test.mjs
