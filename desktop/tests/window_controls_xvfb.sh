#!/usr/bin/env bash
# Every control answers at once, in the real window (default renderer) under
# Xvfb driven by xdotool: "Other readings · N more ▾" clicked with a still
# pointer shows its list; a click anywhere in the ask box as drawn puts the
# keyboard there; in the search box, typed into right after Ctrl+K, Enter
# opens the highlighted result, the first or the one Down moved to; the enlarged view's buttons stand in one
# place for every figure; Copy says it copied; after Escape from the
# enlarged view no caption covers the ask box. Where things lie comes from a
# control session of the same size (the state report's rectangles).
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
require_tools xdotool ffmpeg

write_drive <<'DRIVE'
W=1280 H=800
question="distance between two points"  # read as one capability, with several others
cap=geospatial_analytics/geo_local_morans_i  # several figures of different sizes

# States: 1 the question's page, 2 the search for "utm", 3 the capability's
# page, 4 and 5 its first two figures enlarged.
printf 'ask %s\nstate\nsearch utm\nstate\nopen %s\nstate\nenlarge 1\nstate\nnext\nstate\nquit\n' "$question" "$cap" |
  "$program" --control --size ${W}x$H --out "$out/control" >"$out/control.txt" 2>"$out/control.err"
grep '"action":"state"' "$out/control.txt" >"$out/states.txt"
rect() {  # name, state number -> "x y w h"
  sed -n "${2}p" "$out/states.txt" | grep -o "\"$1\":\[[^]]*\]" | sed 's/.*\[//; s/\]//; s/,/ /g'
}
result_key() {
  sed -n 2p "$out/states.txt" | grep -o '"search":{[^}]*"results":\[[^]]*\]' | grep -o '"open":"[^"]*"' | sed -n "${1}p" |
    sed 's/"open":"//; s/"//'
}
for place in readings_menu@1 ask_box@1 ask_box@3 figure:1@3 copy_button@3 next_button@4 close_button@4 next_button@5 \
  close_button@5; do
  [ -n "$(rect "${place%@*}" "${place#*@}")" ] ||
    { echo "FAIL: no rectangle for $place: $(tail -c 2000 "$out/control.txt")" >"$out/failed"; exit 1; }
done
first=$(result_key 1) second=$(result_key 2)
[ -n "$first" ] && [ -n "$second" ] && [ "$first" != "$second" ] ||
  { echo "FAIL: the search for utm gave no two results" >"$out/failed"; exit 1; }

# The enlarged view's buttons stand where they stood for the first figure.
for name in next_button close_button; do
  [ "$(rect $name 4)" = "$(rect $name 5)" ] ||
    { echo "FAIL: $name moved from $(rect $name 4) to $(rect $name 5) with the figure" >"$out/failed"; exit 1; }
done

# The rows of a place in a take.
place_rows() { set -- $(rect "$1" "$2") "$3"; rows "$5" ${2%.*} $((${2%.*} + ${4%.*})) | md5sum; }
top_bar() { rows "$1" 0 50 | md5sum; }

# 1. "N more ▾" clicked with the pointer held still: the list shows without
# another event, in the rows below the banner.
open_window --ask "$question"
xdotool mousemove $(centre readings_menu 1)
pause 1
grab still.rgb
set -- $(rect readings_menu 1)
list_top=$((${2%.*} + ${4%.*})) list_end=$((${2%.*} + ${4%.*} + 80))
xdotool click 1
grab listed.rgb still.rgb
[ "$(rows still.rgb $list_top $list_end | md5sum)" != "$(rows listed.rgb $list_top $list_end | md5sum)" ] ||
  failed "the list of other readings did not show after a click with a still pointer"
keys Escape
park

# 2. The ask box's margins take the pointer: a click 4 points inside its top
# edge (and one inside its bottom edge), then typing, writes in the box.
click_at() { xdotool mousemove "$1" "$2"; pause 0.3; xdotool click 1; park; }
background() { click_at $((WX + W - 40)) $((WY + H / 2)); }  # the page beside the cards
set -- $(rect ask_box 1)
box_x=$((WX + ${1%.*} + ${3%.*} / 3)) box_top=$((WY + ${2%.*} + 4)) box_bottom=$((WY + ${2%.*} + ${4%.*} - 4))
for edge in top bottom; do
  background
  grab unfocused.rgb
  if [ $edge = top ]; then click_at $box_x $box_top; else click_at $box_x $box_bottom; fi
  pause 0.5
  xdotool type --delay 40 "zz"
  grab typed_$edge.rgb unfocused.rgb
  [ "$(place_rows ask_box 1 unfocused.rgb)" != "$(place_rows ask_box 1 typed_$edge.rgb)" ] ||
    failed "a click on the ask box's $edge margin did not put the keyboard in the box"
  keys BackSpace BackSpace
done
stop_window

# 3. Search: Enter opens the first result; Down, then Enter, the second. The
# top bar names the capability shown, as in a window opened on it.
top_of() {
  open_window --open "$1"
  park
  grab "$2"
  stop_window
}
top_of "$first" first.rgb
top_of "$second" second.rgb
[ "$(top_bar first.rgb)" != "$(top_bar second.rgb)" ] || failed "the two results' pages have one top bar"
for moves in 0 1; do
  open_window --open "$cap"
  park
  grab page.rgb
  # Ctrl+K and the words reach the window together, as on a busy machine:
  # the words still go into the search box it focuses.
  keys_at_once ctrl+k u t m
  [ $moves = 1 ] && keys Down
  keys Return
  # Takes until the top bar is the chosen result's: a loaded machine may
  # still show the search's words over the page, or a frame in between.
  [ $moves = 0 ] && want=first.rgb || want=second.rgb
  since=$(date +%s)
  while within "$since"; do
    grab chosen_$moves.rgb page.rgb
    [ "$(top_bar chosen_$moves.rgb)" = "$(top_bar $want)" ] && break
  done
  if [ $moves = 0 ]; then
    [ "$(top_bar chosen_0.rgb)" = "$(top_bar first.rgb)" ] || failed "Enter in the search box did not open the first result"
  else
    [ "$(top_bar chosen_1.rgb)" = "$(top_bar second.rgb)" ] ||
      failed "Down and Enter in the search box did not open the highlighted (second) result"
  fi
  stop_window
done

# 4. Copy says it copied, and only for a moment.
open_window --open "$cap"
park
grab answer.rgb
xdotool mousemove $(centre copy_button 3)
pause 0.5
grab copy_hover.rgb answer.rgb
# The sign shows for 2.5 s of real time, whatever the machine's speed; a
# take of the screen alone may last longer on a loaded one. A film of the
# button's rows runs from before the press until the button is as it was
# again: after the last frame of the button held down, a frame that is
# neither the hovered button nor the button as it was is the sign.
set -- $(rect copy_button 3)
band_top=${2%.*} band_rows=${4%.*}
band_bytes=$((W * band_rows * 3))
ffmpeg -loglevel error -y -f x11grab -framerate 4 -video_size ${W}x$band_rows -grab_x "$WX" -grab_y $((WY + band_top)) \
  -i "$DISPLAY" -f rawvideo -pix_fmt rgb24 "$out/film.rgb" &
film=$!
since=$(date +%s)
while within "$since" && [ "$(stat -c %s "$out/film.rgb" 2>/dev/null || echo 0)" -lt "$band_bytes" ]; do pause 0.2; done
xdotool mousedown 1
grab held.rgb copy_hover.rgb
xdotool mouseup 1
park
hovered=$(place_rows copy_button 3 copy_hover.rgb) held=$(place_rows copy_button 3 held.rgb)
plain=$(place_rows copy_button 3 answer.rgb)
[ "$held" != "$hovered" ] || failed "the Copy button did not show it was held down"
# Takes until the sign has gone, to the wait's limit.
since=$(date +%s)
while within "$since"; do
  grab after_copy.rgb
  [ "$(place_rows copy_button 3 after_copy.rgb)" = "$plain" ] && break
done
kill "$film" 2>/dev/null
wait "$film" 2>/dev/null
[ "$(place_rows copy_button 3 after_copy.rgb)" = "$plain" ] || failed "Copy's sign did not go away"
# Whole frames only: the film was stopped at any point.
truncate -s $(($(stat -c %s "$out/film.rgb") / band_bytes * band_bytes)) "$out/film.rgb"
mkdir "$out/film"
split -a 5 -b "$band_bytes" "$out/film.rgb" "$out/film/"
rm "$out/film.rgb"
sign=""
for frame in $(cd "$out/film" && md5sum -- * | awk '{ print $1 }'); do
  [ "$frame  -" = "$held" ] && { sign=""; continue; }
  [ -z "$sign" ] && [ "$frame  -" != "$hovered" ] && [ "$frame  -" != "$plain" ] && sign=$frame
done
[ -n "$sign" ] || failed "Copy gave no sign"

# 5. Escape from the enlarged view, the pointer elsewhere: no caption over
# the ask box.
xdotool mousemove $(centre figure:1 3)
pause 0.3
xdotool click 1
park
grab enlarged.rgb after_copy.rgb
keys Escape
grab escaped.rgb enlarged.rgb
[ "$(place_rows ask_box 3 escaped.rgb)" = "$(place_rows ask_box 3 after_copy.rgb)" ] ||
  failed "after Escape from the enlarged view something covers the ask box"
stop_window
DRIVE

run_drive 1920x1080 failed "$program" "$work/out"
echo "window controls under Xvfb: ok"
