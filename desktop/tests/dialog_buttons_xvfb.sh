#!/usr/bin/env bash
# The buttons of the window's dialogs answer a person's pointer and keys:
# in the real window (default renderer) under Xvfb, xdotool clicks a figure,
# "Next ›", "‹ Previous" and "Close" of the enlarged view and Close of the
# About box, hovers a button and uses Tab and Enter; after each step the
# screen must show what the step says. Where the buttons lie comes from a
# control session of the same size (the state report's rectangles).
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
require_tools xdotool ffmpeg

write_drive <<'DRIVE'
W=1280 H=800
cap=geospatial_analytics/geo_local_morans_i
# A capability with a dropdown (the ellipsoid), for the keys of a dropdown.
choice_cap=geospatial_analytics/geo_geodesic_destination

# The rectangles, in points (one pixel each at this scale).
# One state on the page, one for each of the first two figures (the view's
# buttons stay in place, a test of window_controls_xvfb.sh), one for About.
printf 'open %s\nstate\nenlarge 1\nstate\nnext\nstate\nclose\nabout\nstate\nopen %s\nstate\nquit\n' "$cap" "$choice_cap" |
  "$program" --control --size ${W}x$H --out "$out/control" >"$out/control.txt" 2>"$out/control.err"
grep '"action":"state"' "$out/control.txt" >"$out/states.txt"
rect() {  # name, state (page, first, second, about, choice) -> "x y w h"
  local n
  case $2 in page) n=1 ;; first) n=2 ;; second) n=3 ;; about) n=4 ;; choice) n=5 ;; esac
  sed -n "${n}p" "$out/states.txt" | grep -o "\"$1\":\[[^]]*\]" | sed 's/.*\[//; s/\]//; s/,/ /g'
}
for place in top_bar@page ask_box@page input:y@page figure:1@page next_button@first close_button@first previous_button@second about_button@page about_close@about navigation@choice figure:1@choice \
  ask_box@choice input:ellipsoid@choice; do
  [ -n "$(rect "${place%@*}" "${place#*@}")" ] ||
    { echo "FAIL: no rectangle for $place: $(tail -c 2000 "$out/control.txt")" >"$out/failed"; exit 1; }
done

open_window --open "$cap"

pixel() { od -An -tx1 -j $((($2 * W + $1) * 3)) -N3 "$out/$3" | tr -d ' \n'; }
same() { cmp -s "$out/$1" "$out/$2"; }
click() {  # name, state
  xdotool mousemove $(centre "$1" "$2")
  pause 0.3
  xdotool click 1
  park
  kill -0 "$pid" 2>/dev/null || failed "the window ended after clicking $1"
}

park
grab page.rgb
# The page between the top bar and the ask panel: a dialog closed with the
# keyboard hands the keyboard back to the button that opened it, and the
# ask box shows whether it holds the keyboard.
set -- $(rect top_bar page)
below_bar=$((${2%.*} + ${4%.*}))
set -- $(rect ask_box page)
above_ask=$((${2%.*} - 4))
same_page() { [ "$(rows "$1" $below_bar $above_ask | md5sum)" = "$(rows page.rgb $below_bar $above_ask | md5sum)" ]; }
# Takes until the page itself is no longer the page: in a slow build the ask
# panel's status may change first, and a take of that alone is not the
# click's effect.
grab_off_page() {
  local since
  since=$(date +%s)
  while within "$since"; do
    grab "$1" "${2:-}"
    same_page "$1" || return 0
  done
}
# Takes until the page shows again, for a dialog closed: under load two
# takes in a row may agree while the frame that closes it is still coming.
grab_on_page() {
  local since
  since=$(date +%s)
  while within "$since"; do
    grab "$1" "${2:-}"
    same_page "$1" && return 0
  done
}
click figure:1 page
grab_off_page first.rgb page.rgb
same_page first.rgb && failed "clicking the figure did not enlarge it"

# Hover: the button under the pointer takes the hovered fill.
set -- $(rect next_button first)
inside_x=$((${1%.*} + 4)) inside_y=$((${2%.*} + ${4%.*} / 2))
xdotool mousemove $(centre next_button first)
grab hover.rgb first.rgb
[ "$(pixel $inside_x $inside_y first.rgb)" != "$(pixel $inside_x $inside_y hover.rgb)" ] ||
  failed "no hover highlight on Next ($(pixel $inside_x $inside_y hover.rgb))"
park

click next_button first
grab second.rgb first.rgb
same second.rgb first.rgb && failed "Next did not change the figure"
click previous_button second
grab back.rgb second.rgb
# The button row with the counter and the title (a figure's sharp raster
# may still be on its way under load).
set -- $(rect next_button first)
bar_top=${2%.*} bar_end=$((${2%.*} + ${4%.*}))
bar() { rows "$1" $bar_top $bar_end | md5sum; }
[ "$(bar back.rgb)" = "$(bar first.rgb)" ] || failed "Previous did not go back to the first figure"
click close_button first
grab_on_page closed.rgb first.rgb
same_page closed.rgb || failed "Close did not close the enlarged view"

click about_button page
grab_off_page about.rgb closed.rgb
same_page about.rgb && failed "About did not open"
click about_close about
grab_on_page about_closed.rgb about.rgb
same_page about_closed.rgb || failed "Close did not close the About box"

# The keyboard: Tab to the About box's Close and Enter, pressed once the
# box is on the screen, as a person presses them (keys sent while a slow
# frame has not shown it yet go to the page under it).
click about_button page
grab_off_page about_again.rgb about_closed.rgb
same_page about_again.rgb && failed "About did not open a second time"
keys Tab Return
park
grab_on_page about_keys.rgb about_again.rgb
same_page about_keys.rgb || failed "Tab and Enter did not close the About box"

# Tab, Tab, Enter in the enlarged view, once it shows: Previous, then Next, pressed.
click figure:1 page
grab_off_page first_again.rgb about_keys.rgb
same_page first_again.rgb && failed "clicking the figure did not enlarge it a second time"
keys Tab Tab Return
set -- $(rect close_button second)
below=$((${2%.*} + ${4%.*} + 8))
# Takes until the second figure shows (a slow frame may still show the first).
since=$(date +%s)
while within "$since"; do
  grab second_keys.rgb first_again.rgb
  [ "$(rows second_keys.rgb $below $H | md5sum)" = "$(rows second.rgb $below $H | md5sum)" ] && break
done
[ "$(rows second_keys.rgb $below $H | md5sum)" = "$(rows second.rgb $below $H | md5sum)" ] ||
  failed "Tab, Tab and Enter did not press Next"
keys Escape
# The keyboard is back on the figure, which shows its caption: the rows of
# the view's buttons show the page again (taken until they do).
set -- $(rect next_button second)
button_rows() { rows "$1" ${3%.*} $((${3%.*} + ${5%.*})) | md5sum; }  # take, x y w h
since=$(date +%s)
while within "$since"; do
  grab escaped.rgb second_keys.rgb
  [ "$(button_rows escaped.rgb "$@")" = "$(button_rows page.rgb "$@")" ] && break
done
[ "$(button_rows escaped.rgb "$@")" = "$(button_rows page.rgb "$@")" ] ||
  failed "Escape did not close the enlarged view"

# Ctrl+L from an input field: what is typed next goes into the question
# box, and the field keeps its text. The keys reach the window together,
# as on a busy machine.
click input:y page
keys_at_once ctrl+l
grab focused.rgb
xdotool type --delay 40 "zz"
grab typed.rgb focused.rgb
# The rows of a place, in a take (of the page unless a state is named).
place_rows() { set -- $(rect "$1" "${3:-page}") "$2"; rows "$5" ${2%.*} $((${2%.*} + ${4%.*})) | md5sum; }
[ "$(place_rows ask_box focused.rgb)" != "$(place_rows ask_box typed.rgb)" ] ||
  failed "Ctrl+L did not move the keyboard to the question box"
[ "$(place_rows input:y focused.rgb)" = "$(place_rows input:y typed.rgb)" ] ||
  failed "after Ctrl+L the typed text went into the field"

stop_window
[ "$(cat "$out/status")" = 0 ] || failed "the first window ended with status $(cat "$out/status")"

# A dropdown: Enter picks the highlighted entry, the list closes, and the
# key goes no further (the question box below it is as it was).
open_window --open "$choice_cap"
park
grab choice.rgb
click input:ellipsoid choice
grab listed.rgb choice.rgb
[ "$(place_rows ask_box choice.rgb choice)" != "$(place_rows ask_box listed.rgb choice)" ] ||
  failed "the dropdown's list did not open over the question box"
# The list closed with Escape, the dropdown keeping the keyboard: the
# question box as it is with neither its caret nor the list.
keys Escape
grab unpicked.rgb
click input:ellipsoid choice
keys Down Return
grab picked.rgb unpicked.rgb
[ "$(place_rows input:ellipsoid choice.rgb choice)" != "$(place_rows input:ellipsoid picked.rgb choice)" ] ||
  failed "Enter did not pick the dropdown's entry"
# Inside the question box's frame (its focus ring went to the dropdown).
inside() {  # name, take, state
  local y
  set -- $(rect "$1" "$3") "$2"
  for ((y = ${2%.*} + 6; y < ${2%.*} + ${4%.*} - 6; ++y)); do
    tail -c +$(((y * W + ${1%.*} + 6) * 3 + 1)) "$out/$5" | head -c $(((${3%.*} - 12) * 3))
  done | md5sum
}
[ "$(inside ask_box unpicked.rgb choice)" = "$(inside ask_box picked.rgb choice)" ] ||
  failed "after Enter in the dropdown its list still covers the question box, or the box changed"

# Tab from the question box walks through the capability list and reaches
# the figures: each takes the focus ring in turn.
keys ctrl+l
park
grab walk.rgb
in_list="" on_figure=""
cp "$out/walk.rgb" "$out/step.rgb"
for step in $(seq 60); do
  mv "$out/step.rgb" "$out/before_step.rgb"
  keys Tab
  # Takes until the press shows, so that the window keeps pace with the
  # presses: one that drew several at once on a loaded machine could move
  # the ring past the figure between two takes. (A press that moves the
  # ring out of sight waits a few seconds only.)
  since=$(date +%s)
  while :; do
    pause 0.3
    screen_take step.rgb
    cmp -s "$out/step.rgb" "$out/before_step.rgb" || break
    [ $(($(date +%s) - since)) -lt 10 ] || break
  done
  [ -z "$in_list" ] && [ "$(place_rows navigation walk.rgb choice)" != "$(place_rows navigation step.rgb choice)" ] && in_list=$step
  [ -z "$on_figure" ] && [ "$(place_rows figure:1 walk.rgb choice)" != "$(place_rows figure:1 step.rgb choice)" ] && on_figure=$step
  [ -n "$in_list" ] && [ -n "$on_figure" ] && break
done
[ -n "$in_list" ] || failed "Tab never reached the capability list"
[ -n "$on_figure" ] || failed "Tab never reached a figure"
echo "Tab: the list at press $in_list, the figure at press $on_figure" >"$out/tab_walk"
stop_window
DRIVE

run_drive 1920x1080 failed "$program" "$work/out"
echo "dialog buttons under Xvfb: ok"
