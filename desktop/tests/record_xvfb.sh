#!/usr/bin/env bash
# A recorded script under Xvfb at 640x480 and 10 frames a second, written as
# a frames folder: the number of frames against the pacing rules (worked
# out here from the steps and from the widgets that the window shows before
# each step), the question typed in steps, and the wait filmed as the
# picture before it.
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"

fps=10
# A question short enough for the ask box at this size, so that each prefix shows.
question="Geodesic destination: lat1 = 52, lon1 = 0, azimuth = 45, distance = 100 km"
# A state step before and after each filmed step tells which widgets are on
# screen; state steps add no frames.
cat >"$work/film.json" <<JSON
{"size": "640x480", "renderer": "glow",
 "record": {"file": "film.mp4", "fps": $fps, "frames": true},
 "steps": ["state", "ask $question", "state", "set distance 250 km", "state", "compute", "state",
           "wait 500", "state", "figure 2", "state"]}
JSON
timeout $((300 * ${QV_TIME_SCALE:-1})) "$program" --script "$work/film.json" --headless --out "$work/out" >"$work/replies.txt" ||
  fail "recorded script: status $?"
reply() { sed -n "$1p" "$work/replies.txt"; }
shown() { reply "$1" | grep -q "\"$2\":\\[" && echo 1 || echo 0; }
seconds() { reply "$1" | grep -o '"video_seconds":[0-9.]*' | cut -d: -f2; }

# round(d x fps), halves away from zero.
frames() { awk -v d="$1" -v f="$fps" 'BEGIN { printf "%d", int(d * f + 0.5) }'; }
glide=$(($(frames 0.7) + $(frames 0.35)))
hold=$(frames 1.2)
words=$(wc -w <<<"$question")
m=$((words < 14 ? words : 14))
typing=$((m * $(awk -v m="$m" -v f="$fps" 'BEGIN { printf "%d", int(1.6 / m * f + 0.5) }')))
# Replies: 1 record start, then state 2, ask 3, state 4, set 5, state 6,
# compute 7, state 8, wait 9, state 10, figure 11, state 12.
ask=$(($(shown 2 ask_box) * glide + typing + hold))
# A set whose input is off screen is first brought into view for 0.4 s.
set=$(( ($(shown 4 input:distance) == 0 ? $(frames 0.4) : 0) + $(shown 6 input:distance) * glide + hold))
compute=$(($(shown 6 compute_button) * glide + hold))
wait=$(frames 0.5)
figure=$(($(shown 10 figure_tab:2) * glide + hold))
expected=$((ask + set + compute + wait + figure))
got=$(grep -o '"action":"record stop","ok":true,"recording":{"frames":[0-9]*' "$work/replies.txt" | grep -o '[0-9]*$') ||
  fail "no record stop report: $(tail -n 2 "$work/replies.txt")"
awk -v g="$got" -v e="$expected" 'BEGIN { d = g - e; if (d < 0) d = -d; exit !(d <= 0.02 * e) }' ||
  fail "$got frames, the rules give $expected"
echo "recorded: $got frames, the rules give $expected"

# Every reply while recording tells the video time; the frames before and
# after the ask and the wait come from it.
for n in 1 3 5 7 9 11; do [ -n "$(seconds $n)" ] || fail "reply $n has no video_seconds: $(reply $n)"; done
[ "$(frames "$(seconds 3)")" = "$ask" ] || fail "ask: $(seconds 3) s of video, the rules give $ask frames"

# Which picture each frame shows, from the concat list.
awk -v f="$fps" '/^file / { gsub(/\x27/, "", $2); file = $2 }
  /^duration / { n = int($2 * f + 0.5); for (i = 0; i < n; i++) print file }' \
  "$work/out/film_frames/frames.txt" >"$work/per_frame.txt"
[ "$(wc -l <"$work/per_frame.txt")" = "$got" ] || fail "frames.txt covers $(wc -l <"$work/per_frame.txt") frames"
picture_at() { sed -n "$(($1 + 1))p" "$work/per_frame.txt"; }

# The question appears prefix by prefix: each typed frame a new picture.
typed_from=$(($(shown 2 ask_box) * glide))
distinct=$(sed -n "$((typed_from + 1)),$((typed_from + typing))p" "$work/per_frame.txt" | sort -u | wc -l)
[ "$distinct" = "$m" ] || fail "typing: $distinct pictures for $m prefixes"

# The wait films the picture before it, unchanged.
wait_from=$(frames "$(seconds 7)")
wait_to=$(frames "$(seconds 9)")
[ $((wait_to - wait_from)) = "$wait" ] || fail "wait: $((wait_to - wait_from)) frames"
before=$(picture_at $((wait_from - 1)))
for ((i = wait_from; i < wait_to; i++)); do
  [ "$(picture_at $i)" = "$before" ] || fail "frame $i of the wait shows $(picture_at $i), not $before"
done
echo "recording under Xvfb: ok"
