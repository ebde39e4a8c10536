#!/usr/bin/env bash
# Builds the Debian package from the build folder BUILD, unpacks it into a temporary root,
# checks what it holds, installs the game with the packaged setup (no argument: it finds the
# demo title installed with it) and plays the installed game headless to its title.
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrik-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libsdl2-mixer libarchive13 libc6 qt6-qpa-plugins; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

root=$work/root
dpkg -x "$deb" "$root"
for f in usr/bin/tamrik usr/bin/setup usr/bin/tamrik-run usr/bin/tamrik-asm usr/bin/tamrik-dis \
  usr/share/applications/tamrik.desktop usr/share/applications/tamrik-setup.desktop \
  usr/share/icons/hicolor/scalable/apps/tamrik.svg \
  usr/share/icons/hicolor/scalable/apps/tamrik-setup.svg \
  usr/share/metainfo/tamrik.metainfo.xml usr/share/tamrik/TAMRIK/DATA00 \
  usr/share/man/man1/tamrik.1.gz usr/share/man/man1/setup.1.gz usr/share/man/man1/tamrik-run.1.gz \
  usr/share/man/man1/tamrik-asm.1.gz usr/share/man/man1/tamrik-dis.1.gz; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
[ ! -e "$root/usr/share/tamrik/TAMRIK/tamrik" ] || fail "an engine lies in /usr/share"

export TAMRIK_WINDIR=$work/settings QT_QPA_PLATFORM=offscreen
mkdir -p "$TAMRIK_WINDIR"
"$root/usr/bin/setup" --medium-info "$root/usr/share/tamrik" | grep -q "^kind: folder" ||
  fail "--medium-info does not describe the installed demo"
"$root/usr/bin/setup" --install "$work/home/x" >"$work/setup.log" 2>&1 ||
  { cat "$work/setup.log"; fail "setup --install failed"; }
inst=$work/home/x/TAMRIK
cmp -s "$inst/tamrik" "$root/usr/bin/tamrik" || fail "the installed engine is not the packaged one"
[ -x "$inst/tamrik" ] || fail "the installed engine cannot run"
for slot in DATA00 DATA01 DATA02 DATA03 DATA04 DATA05 DATA06 DATAFF; do
  cmp -s "$inst/$slot" "$root/usr/share/tamrik/TAMRIK/DATA00" || fail "$slot is not DATA00"
done
grep -q "^ExePath=$inst/\$" "$TAMRIK_WINDIR/MORVANE.INI" || fail "ExePath not recorded"

"$root/usr/bin/tamrik-run" --data "$root/usr/share/tamrik/TAMRIK/" --slots "$inst/" --ticks 400 \
  --state "$work/state.json" >/dev/null 2>&1 || fail "tamrik-run failed"
grep -q '"cgname": *"TITLE"' "$work/state.json" || fail "the installed game did not reach its title"
echo "package test: passed"
