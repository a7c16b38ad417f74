#!/usr/bin/env bash
# The ask box as a person uses it, in the real window (default renderer)
# under Xvfb driven by xdotool, with the clipboard through xclip: a table
# copied from a spreadsheet (tabs between its cells, Windows line ends)
# pasted with Ctrl+V arrives whole, tabs and all, and reads as the same
# question asked in a control session reads (its values and its answer);
# after Enter the box keeps the keyboard, so that Up at once brings the
# question back, and Down empties the box again.
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
require_tools xdotool xclip ffmpeg

write_drive <<'DRIVE'
W=1280 H=800
pid=""
# A table copied from a spreadsheet: tab-separated cells, lines ended by CR LF.
printf 'Mean centre of the points\r\nx\ty\r\n1.5\t2.0\r\n3.0\t4.0\r\n6.0\t9.0' >"$out/table.txt"
# As it stands in the box: the same text with its line ends as "\n".
printf 'Mean centre of the points\nx\ty\n1.5\t2.0\n3.0\t4.0\n6.0\t9.0' >"$out/in_box.txt"
question_json=$(sed 's/\r$//' "$out/table.txt" | awk 'BEGIN { ORS = "\\n" } { gsub(/\t/, "\\t"); print }' |
  sed 's/\\n$//')

# The question asked in a control session: its reading, its answer and where
# the Copy button lies.
printf '%s\nstate\ncopy\nquit\n' "{\"action\":\"ask\",\"question\":\"$question_json\"}" |
  "$program" --control --size ${W}x$H --out "$out/control" >"$out/control.txt" 2>"$out/control.err"
state=$(grep '"action":"state"' "$out/control.txt")
grep -q '"symbol":"x","value":"1.5, 3.0, 6.0"' <<<"$state" &&
  grep -q '"symbol":"y","value":"2.0, 4.0, 9.0"' <<<"$state" ||
  failed "the table with tabs was not read as two columns: $(tail -c 2000 <<<"$state")"
copied=$(grep '"action":"copy answer"' "$out/control.txt" | grep -o '"copied":"[^"]*"' | sed 's/"copied":"//; s/"$//')
[ "$copied" = 3.5 ] || failed "the control session's answer is \"$copied\", not 3.5: $(tail -c 1500 "$out/control.txt")"
set -- $(grep -o '"copy_button":\[[^]]*\]' <<<"$state" | sed 's/.*\[//; s/\]//; s/,/ /g')
[ $# = 4 ] || failed "no rectangle for the copy button"
copy_x=$((${1%.*} + ${3%.*} / 2)) copy_y=$((${2%.*} + ${4%.*} / 2))

clipboard() { xclip -selection clipboard -o 2>/dev/null; }
# Waits (to the wait's limit: a loaded machine; or the seconds given) until
# the clipboard holds the file's text.
clipboard_holds() {
  local since
  since=$(date +%s)
  while within "$since" && { [ -z "${2:-}" ] || [ $(($(date +%s) - since)) -lt "$2" ]; }; do
    clipboard >"$out/clipboard.txt" || true
    cmp -s "$out/clipboard.txt" "$out/$1" && return 0
    pause 0.5
  done
  return 1
}
# The ask box's whole text, through its own Ctrl+A and Ctrl+C.
copy_box() {
  printf 'nothing' | xclip -selection clipboard
  keys ctrl+a ctrl+c
}

# Under Xvfb with no window manager the keys go to the window under the
# pointer; the window is given no explicit focus, which loses typed text.
launch_window "$program" --size ${W}x$H
eval "$(xdotool getwindowgeometry --shell "$window")"
WX=$X WY=$Y
park
grab start.rgb
# The window starts with the keyboard in the ask box.
xclip -selection clipboard <"$out/table.txt"
pause 0.5
# A loaded machine may start taking keys late, or take the paste only once
# copy_box has put other text on the clipboard: the box is emptied and the
# paste sent again until it holds the table.
pasted=no
since_paste=$(date +%s)
while within "$since_paste"; do
  xclip -selection clipboard <"$out/table.txt"
  pause 0.5
  keys ctrl+a BackSpace ctrl+v
  copy_box
  clipboard_holds in_box.txt 10 && { pasted=yes; break; }
done
[ $pasted = yes ] ||
  failed "the pasted table is not in the box as copied: $(od -c "$out/clipboard.txt" | head -20)"

# Enter asks; the box keeps the keyboard, and Up at once brings the
# question back, tabs and all.
# On a loaded machine the answer may land after the key: Up, with one
# question in the history, is pressed again until the box holds it.
keys End Return
pause 1
recalled=no
since_up=$(date +%s)
while within "$since_up"; do
  keys Up
  copy_box
  clipboard_holds in_box.txt 10 && { recalled=yes; break; }
done
[ $recalled = yes ] ||
  failed "after Enter, Up did not bring the question back into the box: $(od -c "$out/clipboard.txt" | head -20)"
# Down goes past the newest question to an empty box: a key typed then is
# all it holds.
keys Down
pause 0.5
keys q
copy_box
printf 'q' >"$out/typed.txt"
clipboard_holds typed.txt || failed "Down did not empty the box: $(od -c "$out/clipboard.txt" | head -5)"

# The answer of the pasted question is the control session's.
printf '-' >"$out/answer.txt"
printf '%s' "$copied" >"$out/expected.txt"
since=$(date +%s)
while within "$since"; do
  xdotool mousemove $((WX + copy_x)) $((WY + copy_y))
  pause 0.3
  xdotool click 1
  pause 0.5
  clipboard >"$out/answer.txt" || true
  cmp -s "$out/answer.txt" "$out/expected.txt" && break
done
cmp -s "$out/answer.txt" "$out/expected.txt" ||
  failed "the pasted question's answer is \"$(cat "$out/answer.txt")\", not the control session's $copied"
stop_window
DRIVE

run_drive 1280x800 failed "$program" "$work/out"
echo "ask box under Xvfb: ok"
