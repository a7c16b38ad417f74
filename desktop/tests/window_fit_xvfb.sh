#!/usr/bin/env bash
# What a small and a large window show, read from the state report's
# regions: at 800x600 the figures tab shows its figure at least 300x150 and
# inside its card, the worked examples' formulas are in view under the
# explanation tab and an enlarged tall figure stays readable inside the
# window; at 1600x1000 every capability's formula lies inside the
# explanation card without scrolling it.
set -euo pipefail
program=$1
catalog=$2
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
control() {  # size, then the steps on stdin
  timeout $((600 * ${QV_TIME_SCALE:-1})) xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$program" --control --out "$work" --renderer glow --size "$1"
}
# A region of a state line as "x y w h".
region() { grep -o "\"$1\":\[[^]]*\]" <<<"$2" | head -1 | sed 's/.*\[//; s/\]//; s/,/ /g'; }
# Fails unless the formula of a state line lies inside its explanation card.
formula_in_card() {  # label, state line
  local formula card
  formula=$(region formula "$2"); card=$(region explanation "$2")
  [ -n "$formula" ] && [ -n "$card" ] || fail "$1: no formula or explanation"
  awk -v f="$formula" -v c="$card" 'BEGIN { split(f, a, " "); split(c, b, " ");
    exit !(a[2] >= b[2] - 0.5 && a[2] + a[4] <= b[2] + b[4] + 0.5) }' ||
    fail "$1: formula $formula below the explanation card $card"
}

small=$(printf '%s\n' \
  'ask Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84' \
  wait 'tab figures' wait state | control 800x600 | grep '"action":"state"')
figure=$(region figure:1 "$small"); card=$(region figures "$small")
[ -n "$figure" ] && [ -n "$card" ] || fail "800x600: no figure or card in $small"
awk -v f="$figure" -v c="$card" 'BEGIN { split(f, a, " "); split(c, b, " ");
  exit !(a[3] >= 300 && a[4] >= 150 && a[1] >= b[1] && a[2] >= b[2] && a[1] + a[3] <= b[1] + b[3] && a[2] + a[4] <= b[2] + b[4]) }' ||
  fail "800x600: figure $figure in card $card"

# At 800x600 the formula of each worked example is in view under the
# explanation tab, and the enlarged tall figure keeps its own width inside
# the window with its caption inside the dialog.
asks=(
  'Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84'
  'Geodetic to ENU: lat0 = 46.017, lon0 = 7.75, h0 = 1673 m, lat = 45.976, lon = 7.658, h = 4531 m, ellipsoid = WGS84'
  'Ordinary kriging: x = [0, 10, 0, 10], y = [0, 0, 10, 10], z = [11, 12, 13, 14], px = 4, py = 6, model = spherical, nugget = 0.1, sill = 2, range = 20'
)
lines=$(for q in "${asks[@]}"; do printf 'ask %s\nwait idle\ntab explanation\nwait idle\nstate\n' "$q"; done |
  control 800x600 | grep '"action":"state"')
[ "$(wc -l <<<"$lines")" = 3 ] || fail "800x600: $(wc -l <<<"$lines") state replies"
while IFS= read -r line; do
  formula_in_card "800x600 $(grep -o '"id":"geo_[a-z0-9_]*"' <<<"$line" | head -1)" "$line"
done <<<"$lines"
enlarged=$(printf '%s\n' 'open geospatial_analytics/geo_ordinary_kriging' 'wait idle' 'enlarge 1' 'wait 1' state \
  'scroll enlarged bottom' 'wait 1' state | control 800x600 | grep '"action":"state"')
top=$(head -1 <<<"$enlarged"); bottom=$(tail -1 <<<"$enlarged")
dialog=$(region enlarged "$top"); figure=$(region enlarged_figure "$top")
caption=$(region enlarged_caption "$bottom"); dialog_after=$(region enlarged "$bottom")
[ -n "$dialog" ] && [ -n "$figure" ] && [ -n "$caption" ] || fail "800x600 enlarged: $top $bottom"
awk -v d="$dialog" -v f="$figure" -v c="$caption" -v e="$dialog_after" 'BEGIN { split(d, a, " "); split(f, b, " ");
  split(c, x, " "); split(e, y, " ");
  exit !(a[1] >= 0 && a[2] >= 0 && a[1] + a[3] <= 800 && a[2] + a[4] <= 600 && b[3] >= 520 &&
         x[2] >= y[2] && x[2] + x[4] <= y[2] + y[4]) }' ||
  fail "800x600 enlarged: dialog $dialog, figure $figure, caption $caption in $dialog_after"

keys=$(grep -o '"geo_[a-z0-9_]*"' "$catalog" | tr -d '"' | sort -u)
[ "$(wc -w <<<"$keys")" -gt 90 ] || fail "capability keys: $keys"
lines=$(for k in $keys; do printf 'open geospatial_analytics/%s\nwait\nstate\n' "$k"; done | control 1600x1000 | grep '"action":"state"')
[ "$(wc -l <<<"$lines")" = "$(wc -w <<<"$keys")" ] || fail "1600x1000: $(wc -l <<<"$lines") state replies"
while IFS= read -r line; do
  formula_in_card "1600x1000 $(grep -o '"id":"geo_[a-z0-9_]*"' <<<"$line" | head -1)" "$line"
done <<<"$lines"
echo "window fit: ok"
