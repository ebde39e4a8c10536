#!/usr/bin/env bash
# A player's first day, with the real programs on a real X display under a window manager, in
# a fresh home folder (no ~/.config, no ~/.local/share):
#   1. try the demo through the setup beside it (its form: Start, OK, then Yes to play);
#   2. install their own game from a folder, played in place, with the installed programs;
#   3. start again through the setup beside the demo, then through the command of the
#      installed desktop entry;
#   4. play the demo with the keyboard alone up to its first save: type a name, walk the
#      name entry's controls with the arrows and Tab both ways, and save; the slot holds the
#      name typed.
# Each start is checked for the game whose title shows (the player's own game has a title
# picture of its own) and for the settings folder the engine was given; no slot file may
# change until the player saves in step 4.
# Usage: first_day.sh BUILD
set -euo pipefail
build=$(cd "${1:?usage: first_day.sh BUILD}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tamrik-first-day.XXXXXX")
pids=()
cleanup() {
  pkill -f "^$work/" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "first day: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "${TMPDIR:-/tmp}/tamrik-first-day-failure.png" 2>/dev/null &&
    echo "first day: the screen is in ${TMPDIR:-/tmp}/tamrik-first-day-failure.png" >&2
  exit 1
}
for tool in Xvfb openbox xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

# A fresh home and a display of its own, with a window manager.
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME TAMRIK_WINDIR QT_QPA_PLATFORM
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The programs installed as a package installs them, with the demo title in share/.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
entry=$(grep -l '^Exec=[^ ]*setup$' "$work"/prefix/share/applications/*.desktop | head -n 1)
[ -n "$entry" ] || fail "no installed desktop entry starts the game"
entry_command=$(sed -n 's/^Exec=//p' "$entry")

# The player's own game: the demo's data with a start-up slot of its own (another text speed)
# and a magenta title picture, so that its title tells it from the demo's.
own=$work/own-game
mkdir -p "$own"
cp -r "$build/medium/TAMRIK" "$own/"
rm -f "$own/TAMRIK/DEMO.TXT" "$own/TAMRIK/tamrik"
printf '\x09' | dd of="$own/TAMRIK/DATA00" bs=1 seek=10 conv=notrunc status=none
size=$(identify -format '%wx%h' "$own/TAMRIK/CG/TITLE.BMP")
convert -size "$size" xc:'#ff00ff' -type TrueColor "BMP3:$own/TAMRIK/CG/TITLE.BMP"

# The engine that the last start left running: its settings folder, and the colour in the
# middle of the screen once its title shows. Then it is ended (it writes nothing at exit),
# unless asked to keep it.
engine_pid() { pgrep -n -f "^$work/.*/TAMRIK/tamrik\$" || true; }
check_start() {
  local what=$1 settings=$2 colour=$3 keep=${4:-} pid="" shown
  for _ in $(seq 100); do pid=$(engine_pid); [ -n "$pid" ] && break; sleep 0.1; done
  [ -n "$pid" ] || fail "$what: no engine started"
  tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "TAMRIK_WINDIR=$settings" ||
    fail "$what: the engine was not given the settings folder $settings"
  for _ in $(seq 40); do
    sleep 0.25
    import -window root "$work/screen.png" 2>/dev/null || continue
    shown=#$(convert "$work/screen.png" -format '%[hex:p{512,384}]' info:)
    if [ "$colour" = magenta ]; then [ "$shown" = "#FF00FF" ] && break; else
      [ -n "$shown" ] && [ "$shown" != "#000000" ] && [ "$shown" != "#FF00FF" ] && break; fi
  done
  if [ "$colour" = magenta ]; then
    [ "$shown" = "#FF00FF" ] || fail "$what: the player's own title does not show ($shown)"
  else
    [ "$shown" != "#FF00FF" ] || fail "$what: the player's own game started instead of the demo"
  fi
  [ -n "$keep" ] && return 0
  kill "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  echo "first day: $what: $colour title, settings in $settings"
}
slots() { cat "$@" 2>/dev/null | md5sum; }

# 1. The demo, tried through the form of the setup beside it.
"$build/medium/setup" >"$work/demo-setup.log" 2>&1 &
form=$(xdotool search --sync --onlyvisible --name 'セットアップ' | head -n 1)
[ -d "$HOME/.local/share/tamrik-demo" ] || fail "the demo's install folder was not offered"
xdotool mousemove --window "$form" 396 212 click 1  # Start
sleep 1
xdotool key Return  # OK: install into the folder offered
sleep 2
xdotool key Return  # Yes: play now
check_start "the demo tried" "$HOME/.config/tamrik-demo/" demo
demo_inst=$HOME/.local/share/tamrik-demo/TAMRIK
[ -f "$demo_inst/DATA01" ] || fail "the demo was not installed into its own folder"
[ ! -e "$HOME/.config/MORVANE.INI" ] || fail "the demo wrote the player's settings file"

# 2. The player's own game, installed from its folder and played in place.
"$work/prefix/games/tamrik-setup" --install "$HOME/Games" "$own" >"$work/own-setup.log" 2>&1 ||
  { cat "$work/own-setup.log"; fail "the player's game did not install"; }
own_inst=$HOME/Games/TAMRIK
grep -qx "ExePath=$own_inst/" "$HOME/.config/MORVANE.INI" || fail "the player's installation is not recorded"
[ ! -d "$own_inst/GAME" ] || fail "the game was copied though it plays in place"
before=$(slots "$demo_inst"/DATA0* "$own_inst"/DATA0*)

# 3. Started again, through each entry.
"$build/medium/setup" >"$work/demo-again.log" 2>&1
check_start "the setup beside the demo" "$HOME/.config/tamrik-demo/" demo
(cd "$HOME" && PATH="$work/prefix/games:$PATH" $entry_command) >"$work/entry.log" 2>&1
check_start "the desktop entry" "$HOME/.config/" magenta
grep -qx "DatPath=$own/TAMRIK/" "$HOME/.config/MORVANE.INI" || fail "the player's game plays other data"
grep -qx "DatPath=$build/medium/TAMRIK/" "$HOME/.config/tamrik-demo/MORVANE.INI" ||
  fail "the demo's settings changed"
[ "$(slots "$demo_inst"/DATA0* "$own_inst"/DATA0*)" = "$before" ] || fail "a slot file changed"

# 4. The demo with the keyboard alone. A panel shows when its background colour is at a point
# of it free of controls (the screen is 1024 x 768, the engine full screen).
shows() {
  import -window root "$work/screen.png" 2>/dev/null || return 1
  [ "$(convert "$work/screen.png" -format "%[hex:p{$1,$2}]" info:)" = FFFFE1 ]
}
name_panel=(321 548)  # inside the name entry, below its buttons
save_panel=(800 493)  # inside the save panel, right of its buttons
# Enter, until the panel at the point shows.
advance_to() {
  local what=$1 x=$2 y=$3
  for _ in $(seq 80); do
    shows "$x" "$y" && return 0
    xdotool key Return
    sleep 0.3
  done
  fail "$what did not show"
}
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.1; done; }
"$build/medium/setup" >"$work/demo-keys.log" 2>&1
check_start "the demo played by keys" "$HOME/.config/tamrik-demo/" demo keep
window=$(xdotool search --onlyvisible --pid "$(engine_pid)" | head -n 1)
[ -n "$window" ] && timeout 5 xdotool windowactivate --sync "$window" || true
advance_to "the first name entry" "${name_panel[@]}"
# The family name has the focus; the given name is the control before it.
xdotool type --delay 50 Sato
keys Up
xdotool type --delay 50 Kei
keys Down  # back to the family name
# Each walk goes round the five controls once and stops where it started: a control passed
# over or a stop of Qt's own would leave the focus elsewhere.
keys Down Down Down Down Down Up Up Up Up Up
keys Tab Tab Tab Tab Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
keys Escape Left Right
# To 標準設定 and on round to the given name (Left and Right there move in the text), whose
# Enter goes on to ＯＫ with both names there; Enter takes them.
keys Down Down Tab Tab Return
shows "${name_panel[@]}" || fail "the name entry closed before ＯＫ was pressed"
keys Return
sleep 0.5
shows "${name_panel[@]}" && fail "Enter on ＯＫ did not close the name entry"
# The second name entry takes the default names: 標準設定, then ＯＫ.
advance_to "the second name entry" "${name_panel[@]}"
keys Down Down Return Up Return
sleep 0.5
shows "${name_panel[@]}" && fail "the second name entry did not close"
# On to the save panel; the first line, Enter saves into it (Enter again answers the
# question of a slot already used).
advance_to "the save panel" "${save_panel[@]}"
keys Down Return
for i in $(seq 40); do
  grep -aq Sato "$demo_inst/DATA01" 2>/dev/null && break
  [ "$i" = 8 ] && keys Return
  sleep 0.25
done
grep -aq Sato "$demo_inst/DATA01" || fail "the name typed was not kept: the save holds no Sato"
grep -aq Kei "$demo_inst/DATA01" || fail "the given name typed was not kept"
kill "$(engine_pid)"
echo "first day: the name typed by keys was kept and saved"
echo "first day: passed"
