#!/usr/bin/env bash
# The real window under Xvfb: screenshots through each renderer (or its
# logged fall-back), and the crash test at window creation. Mesa's shader
# cache and the data folder stay in a temporary folder.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" MESA_SHADER_CACHE_DIR="$work/cache/mesa"
mkdir -p "$MESA_SHADER_CACHE_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # data-folder name, then the program's arguments
  local data="$work/$1"; shift
  XDG_DATA_HOME="$data" timeout 60 xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$program" "$@"
}

# Width and height from a PNG's header, as "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

for renderer in glow gl vulkan; do
  run "$renderer" --renderer "$renderer" --size 800x600 --screenshot "$work/$renderer.png" || fail "$renderer: status $?"
  [ "$(png_size "$work/$renderer.png")" = "800 600" ] || fail "$renderer: screenshot is $(png_size "$work/$renderer.png")"
  log=$(cat "$work/$renderer/qarven/qarven.log")
  grep -q "closed normally" <<<"$log" || fail "$renderer: $log"
done
for renderer in glow gl vulkan; do
  grep -q "window open (renderer $renderer)" "$work/$renderer/qarven/qarven.log" || fail "$renderer did not open"
done
grep -q "renderers to try: vulkan, gl, glow$" "$work/vulkan/qarven/qarven.log" || fail "vulkan: try list"

# The crash test: a report and a log line for a panic on the main thread.
if QARVEN_CRASH_TEST=panic run panic --renderer glow 2>/dev/null; then fail "panic: exited 0"; fi
report=$(ls "$work"/panic/qarven/crash-*.log)
[[ $(basename "$report") =~ ^crash-[0-9]{14}\.log$ ]] || fail "report name $report"
for line in "kind: panic" "thread: main" "message: crash test (QARVEN_CRASH_TEST=panic)" "renderer: glow" "backtrace:"; do
  grep -qxF "$line" "$report" || fail "report lacks '$line'"
done
grep -q "panic in thread main: crash test (QARVEN_CRASH_TEST=panic) (.*); report $report$" \
  "$work/panic/qarven/qarven.log" || fail "panic log line"

# A native fault bypasses the hook: no report.
if QARVEN_CRASH_TEST=native run native --renderer glow 2>/dev/null; then fail "native: exited 0"; fi
if ls "$work"/native/qarven/crash-*.log >/dev/null 2>&1; then fail "native: a report was written"; fi
echo "window under Xvfb: ok"
