# The shared start of the window tests under Xvfb (sourced): a work folder
# removed at exit, the data folder and Mesa's shader cache inside it, and fail.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" MESA_SHADER_CACHE_DIR="$work/cache/mesa"
mkdir -p "$MESA_SHADER_CACHE_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Fails unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || fail "no $tool (scripts/deps)"; done
}

# The real window driven from a script of its own ($work/drive.sh, which the
# test writes, with the functions of xvfb_window.sh). `run_drive` runs the script under xvfb-run on a screen WxH
# (its arguments after the first two), then checks that it ran to the end,
# the program ended with status 0 on the default Vulkan renderer and closed
# normally; a failure quotes $work/out/<failure file> and the program's stderr.
# The functions of the drive script (xvfb-run starts it through sh, which
# passes no exported functions on): it sources this file.
export QV_XVFB_WINDOW="$(dirname "${BASH_SOURCE[0]}")/xvfb_window.sh"
# Writes $work/drive.sh: its start (run on the program and the out folder,
# with the functions of xvfb_window.sh, which write "FAIL: ..." to
# $out/failed on the first thing that did not happen), then the steps read
# from stdin.
write_drive() {
  {
    printf '%s\n' '#!/usr/bin/env bash' 'set -uo pipefail' '. "$QV_XVFB_WINDOW"' 'program=$1 out=$2'
    cat
  } >"$work/drive.sh"
}
run_drive() {  # screen (WxH), failure file, the drive script's arguments
  local screen=$1 failure=$2
  shift 2
  mkdir -p "$work/out"
  chmod +x "$work/drive.sh"
  timeout $((1500 * ${QV_TIME_SCALE:-1})) xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" "$work/drive.sh" "$@" ||
    fail "$(cat "$work/out/$failure" 2>/dev/null || echo driver failed); stderr: $(tail -c 3000 "$work/out/stderr" 2>/dev/null)"
  [ "$(cat "$work/out/status")" = 0 ] || fail "exit status $(cat "$work/out/status"); stderr: $(tail -c 3000 "$work/out/stderr")"
  log="$XDG_DATA_HOME/qarven/qarven.log"
  grep -q "window open (renderer vulkan)" "$log" || fail "not the vulkan renderer: $(cat "$log")"
  grep -q "closed normally" "$log" || fail "did not close normally: $(cat "$log")"
}
