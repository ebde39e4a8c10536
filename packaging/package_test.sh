#!/usr/bin/env bash
# Builds the Debian package from the build folder BUILD and checks it as a distribution
# would (lintian with no error or warning, the AppStream metadata valid), unpacks it into a
# temporary root, checks what it holds, installs the game with the packaged tamrik-setup (no
# argument: it finds the demo title installed with it) and plays the installed game
# headless to its title.
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrik-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }
for tool in lintian appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libsdl2-mixer libarchive13 libc6 qt6-qpa-plugins; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# Errors and warnings fail (among them a desktop entry whose command the package lacks, or a
# program in /usr/bin of a package in section games); informational tags are shown but pass.
lintian --fail-on error,warning --display-level '>=info' "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }
cat "$work/lintian.log"

root=$work/root
dpkg -x "$deb" "$root"
games=$root/usr/games
for f in usr/games/tamrik usr/games/tamrik-setup usr/games/tamrik-run usr/games/tamrik-asm \
  usr/games/tamrik-dis \
  usr/share/applications/org.tamrik.tamrik.desktop \
  usr/share/applications/org.tamrik.tamrik.setup.desktop \
  usr/share/icons/hicolor/scalable/apps/tamrik.svg \
  usr/share/icons/hicolor/scalable/apps/tamrik-setup.svg \
  usr/share/metainfo/org.tamrik.tamrik.metainfo.xml usr/share/tamrik/TAMRIK/DATA00 \
  usr/share/man/man1/tamrik.1.gz usr/share/man/man1/tamrik-setup.1.gz \
  usr/share/man/man1/tamrik-run.1.gz usr/share/man/man1/tamrik-asm.1.gz \
  usr/share/man/man1/tamrik-dis.1.gz \
  usr/share/doc/tamrik/copyright usr/share/doc/tamrik/changelog.gz; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
[ ! -e "$root/usr/share/tamrik/TAMRIK/tamrik" ] || fail "an engine lies in /usr/share"
# The metainfo in its place, with the desktop entry it launches.
appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate-tree failed"; }
cat "$work/appstream.log"

export TAMRIK_WINDIR=$work/settings QT_QPA_PLATFORM=offscreen
mkdir -p "$TAMRIK_WINDIR"
"$games/tamrik-setup" --medium-info "$root/usr/share/tamrik" | grep -q "^kind: folder" ||
  fail "--medium-info does not describe the installed demo"
"$games/tamrik-setup" --install "$work/home/x" >"$work/setup.log" 2>&1 ||
  { cat "$work/setup.log"; fail "tamrik-setup --install failed"; }
inst=$work/home/x/TAMRIK
cmp -s "$inst/tamrik" "$games/tamrik" || fail "the installed engine is not the packaged one"
[ -x "$inst/tamrik" ] || fail "the installed engine cannot run"
for slot in DATA00 DATA01 DATA02 DATA03 DATA04 DATA05 DATA06 DATAFF; do
  cmp -s "$inst/$slot" "$root/usr/share/tamrik/TAMRIK/DATA00" || fail "$slot is not DATA00"
done
# The packaged demo title installs apart from the player's game, with a settings file of its own.
grep -q "^ExePath=$inst/\$" "$TAMRIK_WINDIR/tamrik-demo/MORVANE.INI" || fail "ExePath not recorded"
[ ! -e "$TAMRIK_WINDIR/MORVANE.INI" ] || fail "the demo wrote the player's settings file"

"$games/tamrik-run" --data "$root/usr/share/tamrik/TAMRIK/" --slots "$inst/" --ticks 400 \
  --state "$work/state.json" >/dev/null 2>&1 || fail "tamrik-run failed"
grep -q '"cgname": *"TITLE"' "$work/state.json" || fail "the installed game did not reach its title"
echo "package test: passed"
