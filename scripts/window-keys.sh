#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display, driven by real key presses, and prints
# how many frames were displayed and how many game frames ran a second (the game's --stats).
#
#   scripts/window-keys.sh [BUILD_DIR] [-- extra shapetown options]
#
# The walk: the intro plays out (8 s), then 30 s of keys: forward, forward and left, forward and
# right, a jump, standing still, forward again. Needs Xvfb and xdotool (Debian: xvfb, xdotool);
# the window is 1280x720.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [[ $# -gt 0 && $1 != -- ]]; then build=$1; shift; fi
[[ ${1:-} == -- ]] && shift
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window-keys: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 2; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data=$(mktemp -d)
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} "$build/shapetown" --window 1280x720 --seconds 40 --stats --lang en \
  --data-dir "$data" --dump "$data/dump.json" "$@" &
game=$!
for _ in $(seq 100); do xdotool search --name 'Shape Town' >/dev/null 2>&1 && break; sleep 0.1; done
window=$(xdotool search --name 'Shape Town' | head -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window" || true

hold() {  # hold KEYS... for SECONDS (the last argument)
  local seconds=${*: -1} keys=("${@:1:$#-1}")
  xdotool keydown "${keys[@]}"
  sleep "$seconds"
  xdotool keyup "${keys[@]}"
}
sleep 8
hold Up 6
hold Up Left 4
hold Up Right 4
xdotool key space
hold Up 4
sleep 4
hold Up Right 4
hold Up 4
wait "$game"
# Where the keys took the avatar (it starts at the spawn point after the intro).
python3 - "$data/dump.json" <<'PY'
import json, sys
for o in json.load(open(sys.argv[1]))["objects"]:
    if o["name"] == "Player":
        print("player at %.1f %.1f %.1f" % tuple(o["position"]))
PY
# The preset the intro's frame time chose (0 low, 1 medium, 2 high).
grep -rhoa 'ENGINE_quality[^,}]*' "$data" | head -1 || true
