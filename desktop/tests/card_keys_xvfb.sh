#!/usr/bin/env bash
# Enter computes only from a value field: in the real window (default
# renderer) under Xvfb, after a question the program could not answer, a
# click on the page's background and Enter leave the answer card as it is,
# while Ctrl+Enter computes the form at once, even when the window takes the
# key together with Ctrl's release. Where the card lies comes from
# a control session of the same size (the state report's rectangles).
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
require_tools xdotool ffmpeg

write_drive <<'DRIVE'
W=1280 H=800
# The reader cannot answer it: no cell size is given.
question="slope and aspect of the elevations [[100, 101, 102], [103, 104, 105], [106, 107, 108]]"

printf 'ask %s\nstate\nquit\n' "$question" |
  "$program" --control --size ${W}x$H --out "$out/control" >"$out/control.txt" 2>"$out/control.err"
state=$(grep '"action":"state"' "$out/control.txt")
grep -q '"title":"Question not answered"' <<<"$state" || failed "the question was answered: $(tail -c 1500 <<<"$state")"
set -- $(grep -o '"answer":\[[^]]*\]' <<<"$state" | sed 's/.*\[//; s/\]//; s/,/ /g')
[ $# = 4 ] || failed "no rectangle for the answer card"
card_top=${2%.*} card_end=$((${2%.*} + ${4%.*}))

open_window --ask "$question"
card() { tail -c +$((card_top * W * 3 + 1)) "$out/$1" | head -c $(((card_end - card_top) * W * 3)) | md5sum; }

settle
park
xdotool click 1
grab refused.rgb
keys_at_once Return
grab after_enter.rgb
[ "$(card after_enter.rgb)" = "$(card refused.rgb)" ] || failed "Enter outside a field computed the form"
# The same card answers Ctrl+Enter: the test sees a computation when there is one.
# Sent while the window is held still, Ctrl's release reaches it together
# with Enter, as on a busy machine: Enter still counts as pressed with Ctrl.
# A slow build draws the computed card a while after the key: takes go on
# until the card changes, not only until two takes agree.
keys_at_once ctrl+Return
since=$(date +%s)
while within "$since"; do
  pause 0.5
  screen_take after_ctrl_enter.rgb
  [ "$(card after_ctrl_enter.rgb)" != "$(card refused.rgb)" ] && break
done
[ "$(card after_ctrl_enter.rgb)" != "$(card refused.rgb)" ] || failed "Ctrl+Enter did not compute the form"
stop_window
DRIVE

run_drive 1280x800 failed "$program" "$work/out"
echo "card keys under Xvfb: ok"
