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
  XDG_DATA_HOME="$data" timeout $((60 * ${QV_TIME_SCALE:-1})) xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$program" "$@"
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

# A native fault bypasses the panic hook; the fatal-signal handler reports
# it, on any thread, as it reports an exception that leaves its thread.
sanitized=no
if ldd "$program" 2>/dev/null | grep -q libasan || grep -qa __asan_init "$program"; then sanitized=yes; fi
for crash in "native:kind: signal:message: SIGABRT (abort)" \
             "native-thread:kind: signal:message: SIGSEGV (invalid memory access)" \
             "exception-thread:kind: uncaught exception:message: uncaught std::runtime_error: crash test (QARVEN_CRASH_TEST=exception-thread)"; do
  name=${crash%%:*} rest=${crash#*:}
  # in a sanitizer build the sanitizer takes the fault first and writes its own report
  [ "$name" = native-thread ] && [ "$sanitized" = yes ] && continue
  if QARVEN_CRASH_TEST=$name run "$name" --renderer glow 2>/dev/null; then fail "$name: exited 0"; fi
  report=$(ls "$work/$name"/qarven/crash-*.log 2>/dev/null) || fail "$name: no report"
  grep -qxF "${rest%%:message*}" "$report" || fail "$name: report lacks '${rest%%:message*}': $(cat "$report")"
  grep -qxF "message:${rest#*:message:}" "$report" || fail "$name: report lacks its message: $(cat "$report")"
  grep -q "; report $report$" "$work/$name/qarven/qarven.log" || fail "$name: no log line"
done
echo "window under Xvfb: ok"
