#!/usr/bin/env bash
# The mouse wheel over the answer card, turned as a person turns it, in the
# real window (default renderer) under Xvfb driven by xdotool: in a small
# window, where the page scrolls, turns over a long card move the page once
# the card is at its end; in a large one, where the page fits and the card
# scrolls inside it, they move the card's values and the page stays. Where things lie comes
# from a control session of the same size (the state report's rectangles).
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
require_tools xdotool ffmpeg

write_drive <<'DRIVE'
# An answer of two lists of six values: a card that scrolls in a large window.
lists="Local Getis-Ord Gi* of y = 10, 12, 11, 2, 3, 2 with W = [[0, 1, 1, 0, 0, 0], [1, 0, 1, 0, 0, 0], [1, 1, 0, 1, 0, 0], [0, 0, 1, 0, 1, 1], [0, 0, 0, 1, 0, 1], [0, 0, 0, 1, 1, 0]]"
# A 12 x 12 weights matrix: a card longer than a small window, scrolling in it.
matrix="k nearest neighbour weights with k = 2 for the points (0,0), (1.3,0.2), (2.7,1.1), (3.1,3.9), (5.6,1.4), (6.2,4.8), (7.9,7.3), (8.4,2.2), (9.5,9.1), (10.8,1.7), (11.3,5.6), (12.9,8.2)"

rect() {  # name -> "x y w h" in the state of the current size
  grep '"action":"state"' "$out/control_$W.txt" | head -1 | grep -o "\"$1\":\[[^]]*\]" | sed 's/.*\[//; s/\]//; s/,/ /g'
}
place_rows() { set -- $(rect "$1") "$2"; rows "$5" ${2%.*} $((${2%.*} + ${4%.*})) | md5sum; }
# The card's lower part, left of its Copy button and away from the values'
# tooltips' first place: where a person's pointer rests to read on.
over_card() { set -- $(rect answer); xdotool mousemove $((WX + ${1%.*} + 40)) $((WY + ${2%.*} + ${4%.*} - 24)); }
wheel_down() { xdotool click --repeat "$1" --delay 150 5; }

turn() {  # W H question turns: the page and the card before and after the wheel turns down
  W=$1 H=$2
  local question=$3
  printf 'ask %s\nstate\nquit\n' "$question" |
    "$program" --control --size ${W}x$H --out "$out/control" >"$out/control_$W.txt" 2>"$out/control.err"
  for place in answer capability_name; do
    [ -n "$(rect $place)" ] || failed "no rectangle for $place at ${W}x$H: $(tail -c 1500 "$out/control_$W.txt")"
  done
  open_window --ask "$question"
  over_card
  grab before_$W.rgb
  wheel_down "$4"
  grab after_$W.rgb before_$W.rgb
}

# Small windows: the page scrolls; a card that scrolls inside it follows
# the wheel to its end, then the page moves on.
for size in 640x480 800x600; do
  turn ${size%x*} ${size#*x} "$matrix" 16
  [ "$(place_rows capability_name before_$W.rgb)" != "$(place_rows capability_name after_$W.rgb)" ] ||
    failed "at $size the wheel over the answer card did not move the page"
  stop_window
done

# A large window: the page fits, the card's values scroll under the pointer.
turn 1280 800 "$lists" 3
[ "$(place_rows answer before_1280.rgb)" != "$(place_rows answer after_1280.rgb)" ] ||
  failed "at 1280x800 the wheel over the answer card did not scroll the card"
[ "$(place_rows capability_name before_1280.rgb)" = "$(place_rows capability_name after_1280.rgb)" ] ||
  failed "at 1280x800 the page moved though it fits the window"
stop_window
DRIVE

run_drive 1920x1080 failed "$program" "$work/out"
echo "card wheel under Xvfb: ok"
