#!/usr/bin/env bash
# Installs what building, testing and playing need on Debian 12, when it is missing; with
# --web also what the browser build and its tests need (the compiler to WebAssembly, Chromium,
# the page's JavaScript packages).
set -euo pipefail
web_too=0
[ "${1:-}" = --web ] && web_too=1

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  libsdl2-mixer-dev
  libarchive-dev qt6-translations-l10n
  xorriso dpkg-dev file
  fonts-ipafont-gothic timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  clang libclang-rt-14-dev
)
if ((web_too)); then
  packages+=(emscripten chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

((web_too)) || exit 0

# The browser build's JavaScript packages, exactly as platform/web/package-lock.json pins them
# (installed again only when the lock file changed).
web=platform/web
cd "$(dirname "$0")/.."
if ! command -v npm >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.package-lock.copy"; then
  (cd "$web" && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.package-lock.copy)
fi
