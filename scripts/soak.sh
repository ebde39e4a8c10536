#!/usr/bin/env bash
# Plays the demo title through tamrik-run under AddressSanitizer and UndefinedBehaviorSanitizer
# for a long time with random but reproducible input: clicks, right clicks, Ctrl, mouse moves,
# message-box answers and actions on every panel. Passes when the run ends normally with no
# sanitizer report and no leak, no stray file is left in the slot folder, at least one slot
# file was written, and every slot file it wrote loads back through the engine with the
# variables, flags and settings it holds.
#
#   scripts/soak.sh [TICKS] [SEED]        default 200000 ticks, seed 1
#
# Builds build-asan first unless SOAK_BUILD_DIR names a build that already holds tamrik-run
# and the demo data (the sanitizer build's CTest does that).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
ticks=${1:-200000}
seed=${2:-1}

if [ -n "${SOAK_BUILD_DIR:-}" ]; then
  build=$SOAK_BUILD_DIR
else
  build=build-asan
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTAMRIK_SANITIZE=ON \
    -DTAMRIK_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target tamrik-run demo_data
fi
run=$build/tamrik-run
data=$build/demo/data/
[ -x "$run" ] && [ -f "$build/demo/DATA00" ] || { echo "soak.sh: no tamrik-run or demo in $build" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tamrik-soak.XXXXXX")
trap '[ -n "${SOAK_KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir "$work/slots"
# As the installer leaves them: the start-up file and seven copies of it.
for n in 00 01 02 03 04 05 06 FF; do cp "$build/demo/DATA00" "$work/slots/DATA$n"; done

# The input script, from a 32-bit linear congruential generator so that every machine makes
# the same one.
state=$seed
next() { state=$(( (state * 1103515245 + 12345) & 0x7fffffff )); r=$(( state >> 8 )); }
# "SaveList pick" selects a line and presses the save or load button at once, as a player does.
widgets=("SaveList select" "SaveList pick" "SaveList pick" "SaveButton click" "SaveCancelButton click" "SaveList dblclick"
         "FirstNameEdit text" "SecondNameEdit text" "NameEntryButton click"
         "DefNameButton click" "NameCancelButton click" "ResoSpin up" "ResoSpin down"
         "MouseSpin up" "SpeedSpin down" "SpeedSpin up" "MuteBtn click" "WaveBtn click"
         "MidiBtn click" "MidiBtn2 click" "ExitButton click")
answers=(OK OK OK Cancel Yes No)
# One input script of $2 ticks from seed $1.
make_input() {
  state=$1
  local t=1 kind w
  while [ $t -le "$2" ]; do
    next; t=$(( t + 1 + r % 12 ))
    next; kind=$(( r % 100 ))
    if   [ $kind -lt 45 ]; then echo "$t click left"
    elif [ $kind -lt 55 ]; then next; echo "$t move $(( r % 1024 )) $(( (r >> 10) % 768 ))"
    elif [ $kind -lt 60 ]; then echo "$t click right"
    elif [ $kind -lt 65 ]; then echo "$t keydown ctrl"; echo "$(( t + 40 )) keyup"
    elif [ $kind -lt 75 ]; then next; echo "$t answer ${answers[r % ${#answers[@]}]}"
    else
      next; w=${widgets[r % ${#widgets[@]}]}
      case $w in
        *select) next; echo "$t widget $w $(( r % 7 ))" ;;
        *pick) next; echo "$t widget SaveList select $(( r % 6 ))"; echo "$t widget SaveButton click" ;;
        *text) next; echo "$t widget $w 名前$(( r % 100 ))" ;;
        *) echo "$t widget $w" ;;
      esac
    fi
  done | sort -s -n -k1,1
}

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
export QT_QPA_PLATFORM=offscreen
# When the story ends the game is started again, on the same slot files, until all the
# ticks have run.
done_ticks=0
round=0
while [ $done_ticks -lt "$ticks" ]; do
  left=$(( ticks - done_ticks ))
  make_input $(( seed * 1000 + round )) "$left" > "$work/input.txt"
  status=0
  "$run" --data "$data" --slots "$work/slots" --ticks "$left" --input "$work/input.txt" \
    --state "$work/state.json" 2>"$work/stderr" || status=$?
  if [ $status -ne 0 ] || grep -q "Sanitizer\|runtime error" "$work/stderr"; then
    cat "$work/stderr" >&2
    echo "soak.sh: round $round failed (exit status $status); input: seed $(( seed * 1000 + round ))" >&2
    exit 1
  fi
  ran=$(grep -o '"tick":[0-9]*' "$work/state.json" | head -1 | cut -d: -f2)
  [ "${ran:-0}" -gt 0 ] || { echo "soak.sh: the game ends before its first tick" >&2; exit 1; }
  done_ticks=$(( done_ticks + ran ))
  round=$(( round + 1 ))
done
echo "soak.sh: $ticks ticks, seed $seed, $round runs of the game"

# A save that failed half-way leaves no temporary file behind.
stray=$(find "$work/slots" -type f ! -name 'DATA[0-9A-F][0-9A-F]' | head -3)
[ -z "$stray" ] || { echo "soak.sh: stray files in the slot folder: $stray" >&2; exit 1; }

# Each slot the run wrote loads back: as the start-up file of a fresh run, its variables,
# flags and settings must come out as stored.
saved=0
for n in 01 02 03 04 05 06 FF; do
  slot=$work/slots/DATA$n
  cmp -s "$slot" "$build/demo/DATA00" && continue
  saved=$((saved + 1))
  [ "$(stat -c %s "$slot")" = 1088 ] || { echo "soak.sh: DATA$n is not 1088 bytes" >&2; exit 1; }
  mkdir -p "$work/check"
  cp "$slot" "$work/check/DATA00"
  "$run" --data "$data" --slots "$work/check" --ticks 0 --state "$work/check.json" \
    2>"$work/stderr" || { cat "$work/stderr" >&2; echo "soak.sh: DATA$n does not load" >&2; exit 1; }
  words() { od -An -v -t d2 -j "$1" -N 512 "$slot" | tr -s ' \n' ',' | sed 's/^,//;s/,$//'; }
  uwords() { od -An -v -t u2 -j "$1" -N 512 "$slot" | tr -s ' \n' ',' | sed 's/^,//;s/,$//'; }
  settings=$(od -An -v -t u1 -j 8 -N 3 "$slot" | awk '{printf "\"reso\":%d,\"mouse\":%d,\"speed\":%d", $1, $2, $3}')
  grep -q "\"work\":\[$(words 64)\]" "$work/check.json" &&
    grep -q "\"flag\":\[$(uwords 576)\]" "$work/check.json" &&
    grep -q "\"settings\":{$settings," "$work/check.json" ||
    { echo "soak.sh: DATA$n loads back different" >&2; exit 1; }
done
# A run that wrote no slot file checked nothing.
[ $saved -gt 0 ] || { echo "soak.sh: the run wrote no slot file; run more ticks" >&2; exit 1; }
echo "soak.sh: passed; $saved slot files written and loaded back"
