#!/usr/bin/env bash
# The real window (default renderer) driven by synthetic keys and clicks:
# a question, a capability chosen from the navigation and one found with
# Ctrl+K, twenty times over, every one replacing the figures' textures.
# Under Vulkan the validation layer watches every call: any message of it
# fails the run, as does a crash, a crash report, or a window that does not
# close normally. Built with AddressSanitizer, its findings end the program
# and fail the run the same way.
set -euo pipefail
program=$1
rounds=${QV_SWITCH_ROUNDS:-20}
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
layer_dir=/usr/share/vulkan/explicit_layer.d
ls "$layer_dir"/VkLayer_khronos_validation.json >/dev/null 2>&1 ||
  fail "no Vulkan validation layer (install vulkan-validationlayers: scripts/deps)"
command -v xdotool >/dev/null || fail "no xdotool (scripts/deps)"

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
# Runs inside xvfb-run: starts the window, drives it, closes it.
set -uo pipefail
. "$QV_XVFB_WINDOW"
program=$1 out=$2 rounds=$3
window_failed() { echo "$*" >"$out/died"; kill "$pid" 2>/dev/null; exit 1; }
alive() { kill -0 "$pid" 2>/dev/null || window_failed "the window ended during: $*"; }
VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation start_window "$program" --size 1280x800
pause 1.5
keys() { xdotool key --delay 40 "$@"; }
type_text() { xdotool type --delay 8 "$1"; }
asks=(
  'Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84'
  'Ordinary kriging: x = [0, 10, 0, 10], y = [0, 0, 10, 10], z = [11, 12, 13, 14], px = 4, py = 6, model = spherical, nugget = 0.1, sill = 2, range = 20'
  'Geodetic to ENU: lat0 = 46.017, lon0 = 7.75, h0 = 1673 m, lat = 45.976, lon = 7.658, h = 4531 m, ellipsoid = WGS84'
)
searches=(kriging utm moran flow midpoint slope)
for ((i = 0; i < rounds; ++i)); do
  keys ctrl+l ctrl+a BackSpace
  type_text "${asks[i % ${#asks[@]}]}"
  keys Return
  pause 1.2
  alive "round $i: ask"
  # A row of the navigation's capability list.
  xdotool mousemove --window "$window" 120 $((220 + (i % 9) * 34)) click 1
  pause 0.8
  alive "round $i: navigation"
  keys ctrl+k ctrl+a BackSpace
  type_text "${searches[i % ${#searches[@]}]}"
  pause 0.3
  keys Return
  pause 0.8
  alive "round $i: search"
done
stop_window
DRIVE
chmod +x "$work/drive.sh"

run_drive 1280x800 died "$program" "$work/out" "$rounds"
if ls "$XDG_DATA_HOME"/qarven/crash-*.log >/dev/null 2>&1; then fail "crash report: $(cat "$XDG_DATA_HOME"/qarven/crash-*.log)"; fi
if grep -h -i -m5 "validation\|VUID-" "$work/out/stdout" "$work/out/stderr"; then fail "validation messages"; fi
if grep -h -m5 "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" "$work/out/stderr"; then fail "sanitizer finding"; fi
echo "switching capabilities under Xvfb: ok ($rounds rounds)"
