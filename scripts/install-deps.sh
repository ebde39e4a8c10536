#!/usr/bin/env bash
# Installs what building, testing and playing need on Debian 12, when it is missing; with
# --web also what the browser build and its tests need (the compiler to WebAssembly, Chromium,
# Firefox ESR, the page's JavaScript packages, the tools that make the page's fonts and icons).
set -euo pipefail
web_too=0
[ "${1:-}" = --web ] && web_too=1
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# install_missing [APT-OPTION...] -- PACKAGE...: installs the packages that are not installed.
install_missing() {
  local options=()
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
}

install_missing --no-install-recommends -- \
  cmake g++ make pkg-config \
  qt6-base-dev libgl-dev \
  libsdl2-mixer-dev \
  libarchive-dev libxcb1-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev \
  xorriso dpkg-dev file lintian appstream \
  fonts-ipafont-gothic timgm6mb-soundfont \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth openbox xdotool imagemagick x11-utils python3 \
  clang libclang-rt-14-dev

((web_too)) || exit 0

# The browser build's packages come with what they recommend, as they were tested; Node.js
# and npm come with the compiler, or from Debian when the machine has none.
install_missing -- emscripten chromium firefox-esr
command -v npm >/dev/null || install_missing --no-install-recommends -- nodejs npm
# The page's build cuts its fonts to the Shift-JIS characters as WOFF2 (fonttools with brotli)
# and draws the app's icons from their SVG (rsvg-convert).
install_missing --no-install-recommends -- fonttools python3-brotli librsvg2-bin

# The browser build's JavaScript packages, exactly as platform/web/package-lock.json pins them
# (installed again only when the lock file changed).
web=platform/web
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.package-lock.copy"; then
  (cd "$web" && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.package-lock.copy)
fi
