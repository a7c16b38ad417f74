# The functions of a script that drives the real window under xvfb-run
# (sourced through $QV_XVFB_WINDOW): `start_window` starts the program with
# the given arguments and finds its window ($pid, $window; the script's
# `window_failed` says what went wrong), `stop_window` ends it and keeps
# its status in $out/status, and `pause` waits in the tests' time scale (only
# to pace a person's keys and clicks: a state is waited for, not a time).
# Waits the given seconds, longer where everything runs slower (the
# sanitizer builds set QV_TIME_SCALE): a take of the screen made too soon
# shows the window as it was before the click.
pause() { sleep "$(awk -v s="$1" -v k="${QV_TIME_SCALE:-1}" 'BEGIN { print s * k }')"; }
# How long a wait for the window's state may last, in seconds: far more than
# a quiet machine needs, so that a loaded one (QV_WAIT_SECONDS, and the time
# scale) only makes the test slower. `within T0` holds while a wait started
# at T0 (`date +%s`) is inside it.
wait_limit=$(awk -v s="${QV_WAIT_SECONDS:-120}" -v k="${QV_TIME_SCALE:-1}" 'BEGIN { print int(s * k) }')
within() { [ $(($(date +%s) - $1)) -lt "$wait_limit" ]; }
# Starts the program with the given arguments and finds its window, with
# no focus given: under Xvfb with no window manager the keys then go to the
# window under the pointer.
launch_window() {
  "$@" >"$out/stdout" 2>"$out/stderr" &
  pid=$!
  window=""
  local since
  since=$(date +%s)
  while within "$since"; do
    window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1) && [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || window_failed "the window ended at start-up"
    sleep 0.2
  done
  [ -n "$window" ] || window_failed "no window"
}
start_window() {
  launch_window "$@"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}
stop_window() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  echo "$status" >"$out/status"
}

# What the drive scripts share past the window's start and end. They use the
# script's $program, $out and its size W x H; `centre` uses the script's own
# `rect` (a place's "x y w h" in points, one pixel each at this scale).
# The first thing that did not happen: "FAIL: ..." in $out/failed, which
# run_drive quotes, and the window ended.
failed() { echo "FAIL: $*" >"$out/failed"; [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null; exit 1; }
window_failed() { failed "$@"; }
# Starts the program at the script's size with the given arguments; the
# window's place on the screen in $WX, $WY.
open_window() {
  start_window "$program" --size ${W}x$H "$@"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  WX=$X WY=$Y
}
# One take of the window's pixels as raw RGB, into $out/<file>.
screen_take() {
  ffmpeg -loglevel error -y -f x11grab -video_size ${W}x$H -grab_x "$WX" -grab_y "$WY" -i "$DISPLAY" \
    -frames:v 1 -f rawvideo -pix_fmt rgb24 "$out/$1" || failed "ffmpeg could not take the screen"
}
# A take, taken again until two takes agree; with a second take named, also
# until the screen is no longer that take (a slow build, or a loaded
# machine, may still show the window as it was before the click). At the
# wait's limit the last take is kept, and the test's check says what is wrong.
grab() {
  local since
  since=$(date +%s)
  rm -f "$out/$1"
  while :; do
    pause 0.5
    screen_take take.rgb
    if [ -n "${2:-}" ] && within "$since" && cmp -s "$out/take.rgb" "$out/$2"; then continue; fi
    if [ -f "$out/$1" ] && cmp -s "$out/take.rgb" "$out/$1"; then return; fi
    mv "$out/take.rgb" "$out/$1"
    within "$since" || return 0
  done
}
# Waits until the window is drawn and still: three takes in a row agree.
settle() {
  local since
  since=$(date +%s)
  grab settle.rgb
  while within "$since"; do
    pause 0.5
    screen_take take.rgb
    cmp -s "$out/take.rgb" "$out/settle.rgb" && return
    mv "$out/take.rgb" "$out/settle.rgb"
  done
}
# Rows y0 to y1 of a take.
rows() { tail -c +$(($2 * W * 3 + 1)) "$out/$1" | head -c $((($3 - $2) * W * 3)); }
# The middle of a place, in screen coordinates (the script's rect arguments).
centre() { set -- $(rect "$@"); echo "$((WX + ${1%.*} + ${3%.*} / 2)) $((WY + ${2%.*} + ${4%.*} / 2))"; }
# Away from every control: the middle of the top bar.
park() { xdotool mousemove $((WX + W / 2)) $((WY + 26)); }
keys() { xdotool key --delay 80 "$@"; }
# Keys sent while the window is held still (stopped, then let go): they
# reach it together, as on a busy machine where it takes several events at
# once, each modifier's release among them.
keys_at_once() {
  kill -STOP "$pid"
  xdotool key --delay 20 "$@"
  pause 0.2  # the server hands out the synthetic keys a moment after the tool ends
  kill -CONT "$pid"
}
