# The functions of a script that drives the real window under xvfb-run
# (sourced through $QV_XVFB_WINDOW): `start_window` starts the program with
# the given arguments and finds its window ($pid, $window; the script's
# `window_failed` says what went wrong), `stop_window` ends it and keeps
# its status in $out/status, and `pause` waits in the tests' time scale.
# Waits the given seconds, longer where everything runs slower (the
# sanitizer builds set QV_TIME_SCALE): a take of the screen made too soon
# shows the window as it was before the click.
pause() { sleep "$(awk -v s="$1" -v k="${QV_TIME_SCALE:-1}" 'BEGIN { print s * k }')"; }
start_window() {
  "$@" >"$out/stdout" 2>"$out/stderr" &
  pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1) && [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || window_failed "the window ended at start-up"
    sleep 0.2
  done
  [ -n "$window" ] || window_failed "no window"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}
stop_window() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  echo "$status" >"$out/status"
}
