#!/usr/bin/env bash
# A narrated two-lesson course recorded headless under Xvfb: every file of a
# lesson, the video's streams and loudness, the same course without ffmpeg,
# and a script recorded as frames only.
set -euo pipefail
program=$1
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_work.sh"
if ! command -v ffmpeg >/dev/null || ! command -v ffprobe >/dev/null || ! command -v espeak-ng >/dev/null; then
  echo "SKIP: ffmpeg, ffprobe and espeak-ng are needed"
  exit 0
fi
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

mkdir -p "$work/course"
cat >"$work/course/course.json" <<'JSON'
{"course": "Geodesy in practice",
 "description": "Two short narrated lessons.",
 "footer": "Made with QARVEN.",
 "tags": ["geodesy", "gis"],
 "defaults": {
   "size": "640x480", "theme": "dark", "renderer": "glow",
   "record": {"fps": 12, "hold": 0.5},
   "narration": {"command": ["espeak-ng", "-v", "en-gb", "-w", "{wav}", "--stdin"], "voice_name": "espeak-ng en-gb",
                 "pronunciation": {"km": "kilometres"}}},
 "lessons": [
   {"id": "Intro: Geodesy 101", "description": "The geodesic destination tool.", "steps": [
     {"action": "title", "title": "Geodesy 101", "subtitle": "Where do 250 km lead?", "seconds": 1},
     {"action": "narrate", "text": "Go 250km north-east.", "caption": true},
     "open geospatial_analytics/geo_geodesic_destination",
     {"action": "chapter", "title": "The answer"},
     {"action": "caption", "text": "p < 0.05 --> a significant pattern", "seconds": 0.8}]},
   {"id": "UTM zones", "script": "utm.json", "thumbnail": {"kicker": "Zones"}}]}
JSON
cat >"$work/course/utm.json" <<'JSON'
[{"action": "title", "title": "UTM zones", "chapter": "Zones", "seconds": 1},
 {"action": "narrate", "text": "Each zone is six degrees wide.", "block": true},
 "open geospatial_analytics/geo_utm_zone"]
JSON

# The installed ffmpeg is named to the program: its own "are you there"
# probe is bounded in time, and a busy machine can make it miss one.
installed_ffmpeg=$(command -v ffmpeg)
start=$(date +%s.%N)
QARVEN_FFMPEG="$installed_ffmpeg" timeout $((600 * ${QV_TIME_SCALE:-1})) "$program" --course "$work/course/course.json" --out "$work/out" --headless --allow-commands \
  >"$work/course.txt" ||
  fail "course: status $? $(cat "$work/course.txt")"
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "two-lesson course: %.1f s\n", e - s }'
[ "$(wc -l <"$work/course.txt")" = 3 ] || fail "course lines: $(cat "$work/course.txt")"
tail -n 1 "$work/course.txt" | grep -q '^{"done":true,"lessons":2,"total_seconds":[0-9.]*,"ok":true}$' ||
  fail "final line: $(tail -n 1 "$work/course.txt")"
grep -q '"lessons": \[' "$work/out/course.json" || fail "course.json: $(cat "$work/out/course.json")"

for slug in intro-geodesy-101 utm-zones; do
  d="$work/out/$slug"
  for ending in .script.json .log.jsonl .mp4 .srt .vtt .chapters.txt .narration.txt .thumbnail.png .contact.png \
    .metadata.json; do
    [ -s "$d/$slug$ending" ] || fail "$slug: no $slug$ending"
  done
  streams=$(ffprobe -v error -show_entries stream=codec_name,width,height,sample_rate,channels -of compact "$d/$slug.mp4")
  grep -q '^stream|codec_name=h264|width=640|height=480' <<<"$streams" || fail "$slug video stream: $streams"
  grep -q '^stream|codec_name=aac|sample_rate=48000|channels=2' <<<"$streams" || fail "$slug audio stream: $streams"
  loudness=$(ffmpeg -nostats -hide_banner -i "$d/$slug.mp4" -vn -af ebur128 -f null - 2>&1 |
    awk '/Integrated loudness:/ { getline; print $2 }')
  awk -v i="$loudness" 'BEGIN { exit !(i >= -17 && i <= -15) }' || fail "$slug loudness $loudness LUFS"
  seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$d/$slug.mp4")
  awk -v s="$seconds" 'BEGIN { exit !(s > 1 && s <= 6.1) }' || fail "$slug lasts $seconds s"
  echo "$slug: $seconds s, $loudness LUFS"
  [ "$(png_size "$d/$slug.thumbnail.png")" = "1280 720" ] || fail "$slug thumbnail size"
  [ "$(png_size "$d/$slug.contact.png")" = "2360 1024" ] || fail "$slug contact sheet size"
  head -c 8 "$d/$slug.vtt" | grep -q '^WEBVTT' || fail "$slug vtt"
  grep -q '^00:00:0[0-9],[0-9]\{3\} --> 00:00:0[0-9],[0-9]\{3\}$' "$d/$slug.srt" || fail "$slug srt"
  [ "$(grep -c '^  "[a-z_]*":' "$d/$slug.metadata.json")" = 23 ] || fail "$slug metadata keys"
  grep -q '"privacy": "private"' "$d/$slug.metadata.json" || fail "$slug metadata privacy"
  ls "$d" | grep -q -e 'thumb-frame' -e 'sheet[0-9]' -e '\.part' && fail "$slug: working files left: $(ls "$d")"
done
grep -q '    spoken: Go 250 kilometres north-east.' \
  "$work/out/intro-geodesy-101/intro-geodesy-101.narration.txt" || fail "spoken form"
grep -q 'p &lt; 0.05 → a significant pattern' "$work/out/intro-geodesy-101/intro-geodesy-101.vtt" &&
  fail "a caption became a cue though narration was given"
[ -n "$(ls "$work/out/tts-cache")" ] || fail "no clips in the course's cache"

# Without ffmpeg the lesson records its frames, then fails for want of
# thumbnails; the course ends with status 1.
mkdir -p "$work/noffmpeg"
printf '#!/bin/sh\nexit 127\n' >"$work/noffmpeg/ffmpeg"
chmod +x "$work/noffmpeg/ffmpeg"
status=0
PATH="$work/noffmpeg:$PATH" timeout $((600 * ${QV_TIME_SCALE:-1})) "$program" --course "$work/course/course.json" --out "$work/out2" \
  --only "UTM zones" --headless --allow-commands >"$work/course2.txt" || status=$?
[ "$status" = 1 ] || fail "course without ffmpeg: status $status"
grep -q '^{"lesson":"utm-zones","ok":false,"error":"ffmpeg is needed for a course (thumbnails, contact sheets)"}$' \
  "$work/course2.txt" || fail "course without ffmpeg: $(cat "$work/course2.txt")"
[ -s "$work/out2/utm-zones/utm-zones_frames/frames.txt" ] || fail "no frames folder without ffmpeg"

# An encoder that ends with status 0 but leaves its video cut short, as on
# a full disk: the recording fails, the lesson says why, and no video stays.
mkdir -p "$work/cutshort"
cat >"$work/cutshort/ffmpeg" <<'SH'
#!/bin/sh
cat >/dev/null
for last; do :; done
printf '\0\0\0\10ftyp\0\0\1\0mdat' >"$last"
SH
chmod +x "$work/cutshort/ffmpeg"
cat >"$work/cutshort/course.json" <<'JSON'
{"defaults": {"size": "640x480", "renderer": "glow", "record": {"fps": 5, "hold": 0.2}},
 "lessons": [{"id": "Cut", "steps": ["home"]}]}
JSON
status=0
QARVEN_FFMPEG="$work/cutshort/ffmpeg" timeout $((300 * ${QV_TIME_SCALE:-1})) "$program" --course "$work/cutshort/course.json" --out "$work/out3" \
  --headless >"$work/course3.txt" || status=$?
[ "$status" = 1 ] || fail "course with a cut-short video: status $status $(cat "$work/course3.txt")"
grep -qF '"lesson":"cut","ok":false,"error":"lesson cut: step 3: record stop (ffmpeg could not write ' \
  "$work/course3.txt" || fail "course with a cut-short video: $(cat "$work/course3.txt")"
grep -qF '(it ended with status 0, but the video is not whole: it ends inside its \"mdat\" box)); the log is ' \
  "$work/course3.txt" || fail "course with a cut-short video: $(cat "$work/course3.txt")"
grep -qF '"lessons": [],' "$work/out3/course.json" || fail "course.json: $(cat "$work/out3/course.json")"
[ ! -e "$work/out3/cut/cut.mp4" ] || fail "a cut-short video was kept"

# A script recorded as frames only: the frames folder and its concat list.
# The file named on the command line is the user's own: it may lie outside
# --out, as a screenshot's may.
cat >"$work/frames.json" <<'JSON'
["open geospatial_analytics/geo_geodesic_destination", {"action": "caption", "text": "Frames only", "seconds": 0.5}]
JSON
timeout $((300 * ${QV_TIME_SCALE:-1})) "$program" --script "$work/frames.json" --out "$work/fr" --record "$work/own/clip.mp4" --frames --fps 10 \
  --size 640x480 --renderer glow --headless >"$work/frames.txt" || fail "frames run: status $?"
[ -s "$work/own/clip_frames/f000001.png" ] || fail "no first frame"
head -n 1 "$work/own/clip_frames/frames.txt" | grep -qx 'ffconcat version 1.0' || fail "frames.txt"
grep -q '"frames_folder":' "$work/frames.txt" || fail "frames report: $(cat "$work/frames.txt")"
[ ! -e "$work/own/clip.mp4" ] || fail "a video was made though frames only were asked for"

# A script from someone else: a link planted at a working name is not
# written through, and its speech program does not run without
# --allow-commands.
mkdir -p "$work/planted"
echo precious >"$work/victim"
ln -s "$work/victim" "$work/planted/demo.part.mp4"
ln -s "$work/victim" "$work/planted/demo.mux.mp4"
cat >"$work/hostile.json" <<JSON
{"record": {"file": "demo.mp4", "fps": 5, "hold": 0.2}, "size": "640x480", "renderer": "glow",
 "narration": {"command": ["sh", "-c", "touch '$work/pwned'; espeak-ng -w \"\$0\" --stdin", "{wav}"]},
 "steps": ["home", {"action": "narrate", "text": "Hello."}]}
JSON
status=0
timeout $((300 * ${QV_TIME_SCALE:-1})) "$program" --script "$work/hostile.json" --out "$work/planted" --headless >"$work/hostile.txt" || status=$?
[ "$status" = 1 ] || fail "hostile script: status $status $(cat "$work/hostile.txt")"
grep -q '"error":"the narration.s program \\"sh\\" is named in the script: it runs only when --allow-commands' \
  "$work/hostile.txt" || fail "hostile script: $(cat "$work/hostile.txt")"
[ ! -e "$work/pwned" ] || fail "the script's program ran without --allow-commands"
[ "$(cat "$work/victim")" = precious ] || fail "the recording wrote through a planted link"
[ -f "$work/planted/demo.mp4" ] && [ ! -L "$work/planted/demo.mp4" ] || fail "demo.mp4: $(ls -l "$work/planted")"
echo "course and frames runs: ok"
