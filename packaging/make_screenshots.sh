#!/usr/bin/env bash
# Makes the screenshots that the metainfo shows, with the game itself, 1280x720: the city under the
# title at the start (both names), and the street a few seconds later with the touch controls.
#   packaging/make_screenshots.sh [BUILD_DIR] [SCENE]
#     writes packaging/screenshots/intro.png and street.png
# They are published under <homepage>/screenshots/ (ST_HOMEPAGE_URL in cmake/install.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
scene=()
if [ $# -ge 2 ]; then scene=(--scene "$2"); fi
out=packaging/screenshots
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
shoot() {  # NAME SECONDS
  "$build_dir/shapetown" --offscreen --seconds "$2" --lang en --touch yes --data-dir "$data/$1" \
    --window 1280x720 --screenshot "$out/$1.png" "${scene[@]}"
  echo "$out/$1.png"
}
shoot intro 3
shoot street 14
