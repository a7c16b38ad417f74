#!/usr/bin/env bash
# The reading of the shared question files, each question timed, beside the
# reader of a reference commit built in the same run (8d4deb6 by default).
#
#   bench/reading_side_by_side.sh [--ref COMMIT] [--repeat N] [QUESTIONS.jsonl...]
#
# Builds this tree's engine driver in build/ and the reference's in a
# temporary worktree (build/bench-ref/, with ccache; only its engine_driver
# target), then asks every question of the files (by default the seven
# shared question files) of both drivers in turn, each driver started once
# and warmed first. Prints per file and overall the median, p90, p99 and
# total time of a reply (the driver's CPU time), the slowest question, and
# ours/reference. For steady figures pin it to one core:
#   taskset -c 3 bench/reading_side_by_side.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ref=8d4deb6
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ref) ref=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
jobs=${QV_JOBS:-3}
cfg=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

[ -f "$root/build/build.ninja" ] || cmake -S "$root" -B "$root/build" "${cfg[@]}" >/dev/null
cmake --build "$root/build" -j "$jobs" --target engine_driver

work="$root/build/bench-ref"
src="$work/src"
mkdir -p "$work"
cleanup() { git -C "$root" worktree remove --force "$src" 2>/dev/null || true; }
trap cleanup EXIT
cleanup
git -C "$root" worktree add --detach "$src" "$ref" >/dev/null
# The reference's build folder outlives its sources: the next run configures
# nothing again and ccache compiles what changed.
[ -f "$work/build/build.ninja" ] || cmake -S "$src" -B "$work/build" "${cfg[@]}" >/dev/null
cmake --build "$work/build" -j "$jobs" --target engine_driver

python3 "$root/bench/reading_side_by_side.py" "$root/build/tools/engine_driver" "$work/build/tools/engine_driver" \
  --ref-name "$ref" "${args[@]}"
