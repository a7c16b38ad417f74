#!/usr/bin/env bash
# Whole-process timings of the program: start-up to the version line, and the
# whole self-test. Needs hyperfine (Debian package hyperfine) and a build in
# build/. Prints hyperfine's summary; the medians are in the JSON it exports.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program="$root/build/desktop/qarven-geospatial-analytics"
data_home=$(mktemp -d)
trap 'rm -rf "$data_home"' EXIT
export XDG_DATA_HOME="$data_home"
hyperfine -N --warmup 20 --runs 300 --export-json "$data_home/version.json" "$program --version"
# -i: the self-test's status says whether it passed, not whether it ran.
hyperfine -N -i --warmup 3 --runs 50 --export-json "$data_home/selftest.json" "$program --selftest"
for f in version selftest; do
  python3 -c "import json,sys; r=json.load(open(sys.argv[1]))['results'][0]; print('%s median %.2f ms' % (r['command'], r['median'] * 1000))" "$data_home/$f.json"
done
