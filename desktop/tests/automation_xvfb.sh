#!/usr/bin/env bash
# The program driven headless under Xvfb: a control session's replies, a
# long mixed control session, a script with screenshots of regions, and the
# exit statuses of scripts that cannot be read or fail.
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
run() { timeout $((300 * ${QV_TIME_SCALE:-1})) "$program" --renderer glow "$@"; }
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

# One question in control mode: one reply whose state holds the answer.
out=$(printf 'ask Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84\n' |
  run --control --headless --out "$work/qv") || fail "control ask: status $?"
[ "$(wc -l <<<"$out")" = 1 ] || fail "control ask: $(wc -l <<<"$out") lines"
grep -q '"outcome":"SOLVED"' <<<"$out" || fail "control ask: not solved: $out"
grep -q '"symbol":"lat2","meaning":"[^"]*","value":"52.8308","unit":"","digits":"52.8308364668"' <<<"$out" ||
  fail "control ask: lat2: $out"

# A reading that does not answer its question shows no answer: the card
# says why until the person computes the form, whose answer it then is.
out=$(printf '%s\n' 'ask What is the distance and bearing from 51.5074, -0.1278 to 48.8566, 2.3522?' compute \
        'ask convert 51.5074, -0.1278' 'set lat 51.5' 'wait idle' |
  run --control --headless --out "$work/qv") || fail "refused reading: status $?"
for step in 1 3; do
  line=$(sed -n "${step}p" <<<"$out")
  grep -q '"answer":{"state":"refused","title":"Question not answered"' <<<"$line" || fail "refused reading $step shows: $line"
  grep -q '"outcome":"SOLVED"' <<<"$line" && fail "refused reading $step is solved: $line"
done
for step in 2 5; do
  grep -q '"answer":{"state":"answer","title":"Answer to the form","outcome":"SOLVED"' <<<"$(sed -n "${step}p" <<<"$out")" ||
    fail "the computed form $step: $(sed -n "${step}p" <<<"$out")"
done

# A thousand lines, good, malformed, over-long and blank: every step answered
# in order, and the session ends cleanly at the end of input.
long=$(head -c 70000 /dev/zero | tr '\0' 'x')
{
  for i in $(seq 1 1000); do
    case $((i % 5)) in
      0) if [ $((i % 10)) = 0 ]; then echo "theme dark"; else echo "theme light"; fi ;;
      1) echo "fly away $i" ;;
      2) if [ $((i % 10)) = 2 ]; then echo "$long"; else echo '{"action": "set", "input": 7'; fi ;;
      3) case $((i % 100)) in
           3) echo "open geospatial_analytics/geo_utm_zone" ;;
           13) printf 'set lat %s\r\n' "$((i % 80))" ;;
           *) echo "about" ;;
         esac ;;
      4) if [ $((i % 20)) = 4 ]; then echo "   "; else echo "choose 999"; fi ;;
    esac
  done
} >"$work/lines.txt"
expected=$(grep -cv '^ *$' "$work/lines.txt")
start=$(date +%s.%N)
run --control --headless --out "$work/qv" <"$work/lines.txt" >"$work/replies.txt" || fail "long control session: status $?"
end=$(date +%s.%N)
got=$(wc -l <"$work/replies.txt")
[ "$got" = "$expected" ] || fail "long control session: $got replies for $expected steps"
awk -v n="$expected" 'index($0, "{\"step\":" NR ",") != 1 { bad = 1 } END { exit bad || NR != n }' "$work/replies.txt" ||
  fail "long control session: steps out of order"
grep -q '"error":"the line is longer than 65536 bytes' "$work/replies.txt" || fail "over-long line not answered"
grep -q '"action":"fly away 6","ok":false,"error":"unknown action \\"fly away 6\\"' "$work/replies.txt" ||
  fail "fly away not answered"
awk -v s="$start" -v e="$end" -v n="$expected" \
  'BEGIN { printf "control session: %d steps in %.1f s, %.1f ms per line\n", n, e - s, (e - s) * 1000 / n }'

# A script with open, set, compute, ask, screenshots of regions and a theme.
cat >"$work/tour.json" <<'JSON'
{"steps": [
  "open geospatial_analytics/geo_geodesic_destination",
  {"action": "set", "input": "distance", "value": "250 km"},
  "compute",
  "ask Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84",
  "# a comment step",
  "theme dark",
  "screenshot shots/corner.png 0,0,640,400",
  "screenshot shots/ask.png ask_box",
  "state state.json"
]}
JSON
run --script "$work/tour.json" --headless --out "$work/tour" >"$work/tour.txt" || fail "tour: status $?"
[ "$(wc -l <"$work/tour.txt")" = 9 ] || fail "tour: $(cat "$work/tour.txt")"
tail -n 1 "$work/tour.txt" | grep -qx '{"done":true,"step":8,"ok":true}' || fail "tour: $(tail -n 1 "$work/tour.txt")"
[ "$(png_size "$work/tour/shots/corner.png")" = "640 400" ] || fail "corner: $(png_size "$work/tour/shots/corner.png")"
[ -s "$work/tour/shots/ask.png" ] || fail "no ask box picture"
grep -q '"theme": "dark"' "$work/tour/state.json" || fail "state file"

# Scripts that cannot be read stop before the window with status 2; a failed
# step ends the run with status 1; a file outside --out is refused.
printf '["home", "fly away"]' >"$work/bad.json"
status=0; err=$(run --script "$work/bad.json" --headless 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] || fail "bad script: status $status"
[ "$err" = "$work/bad.json: step 2: unknown action \"fly away\" (docs/DESKTOP_AUTOMATION.md lists them)" ] ||
  fail "bad script: $err"
status=0; err=$(run --script "$work/missing.json" --headless 2>&1 >/dev/null) || status=$?
[ "$status" = 2 ] && grep -q "^could not read the script $work/missing.json: " <<<"$err" || fail "missing script: $status $err"
printf '["compute", "home"]' >"$work/fails.json"
status=0; out=$(run --script "$work/fails.json" --headless --out "$work/f") || status=$?
[ "$status" = 1 ] || fail "failing step: status $status"
[ "$(tail -n 1 <<<"$out")" = '{"done":true,"step":1,"ok":false}' ] || fail "failing step: $out"
printf '["screenshot ../outside.png"]' >"$work/outside.json"
status=0; out=$(run --script "$work/outside.json" --headless --out "$work/o") || status=$?
[ "$status" = 1 ] && grep -q 'is outside the output folder' <<<"$out" || fail "outside: $status $out"
[ ! -e "$work/outside.png" ] || fail "a file was written outside --out"
# A plan is read against the window that --open gives, as the run reads it.
out=$(run --do "double the distance" --plan --open geospatial_analytics/geo_geodesic_destination --headless \
  --out "$work/plan") || fail "plan with --open: status $?"
grep -q '"action":"plan double the distance","ok":true,"plan":\["set distance 200000 m"\],"runs":false' <<<"$out" ||
  fail "plan with --open: $out"

# The interface scale: the same layout in points with every size grown by
# the scale, the pixels per point reported, and at scale 4 in 640x480 the
# top bar's buttons apart.
for scale in 1 2 4; do
  printf 'open geospatial_analytics/geo_geodesic_destination\nstate\nscreenshot shot.png\n' |
    run --control --headless --size 640x480 --scale "$scale" --out "$work/scale$scale" >"$work/scale$scale.txt" ||
    fail "scale $scale: status $?"
  [ "$(png_size "$work/scale$scale/shot.png")" = "$((640 * scale)) $((480 * scale))" ] ||
    fail "scale $scale: screenshot is $(png_size "$work/scale$scale/shot.png")"
done
python3 - "$work" <<'PY' || fail "interface scale"
import json, sys
work = sys.argv[1]
def state(scale):
    return json.loads(open(f"{work}/scale{scale}.txt").read().splitlines()[1])["state"]
one = state(1)
for scale in (2, 4):
    s = state(scale)
    window = s["window"]
    assert (window["width"], window["height"], window["pixels_per_point"]) == (640, 480, float(scale)), window
    # Regions are in pixels: each is the scale times its size at scale 1,
    # give or take the glyphs' whole-pixel advances.
    assert s["rects"].keys() == one["rects"].keys(), (scale, s["rects"].keys() ^ one["rects"].keys())
    for name, box in s["rects"].items():
        for k, (got, base) in enumerate(zip(box, one["rects"][name])):
            # a title cut at a word may keep a word more or less where the
            # glyphs' whole-pixel advances add up differently
            if name == "breadcrumb" and k == 2:
                continue
            assert abs(got - scale * base) <= 0.04 * scale * base + 2 * scale, (scale, name, box, one["rects"][name])
    buttons = [s["rects"][n] for n in ("nav_button", "home_button", "breadcrumb", "theme_button", "about_button")]
    for i, a in enumerate(buttons):
        for b in buttons[i + 1:]:
            assert a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1], (scale, a, b)
PY
echo "automation under Xvfb: ok"
