#!/usr/bin/env bash
# The installed-package test: makes the Debian package, unpacks it into a fresh root, checks what
# the desktop needs from it, and runs the installed game from a folder outside the source tree:
# headless for 60 s of game time, then offscreen for one frame with a screenshot.
#   scripts/test-package.sh [BUILD_DIR]    (default: build)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
build_dir="${1:-build}"

fail() { echo "test-package.sh: $*" >&2; exit 1; }
step() { echo "== $*"; }

deb="$(scripts/package.sh "$build_dir")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"

step "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb --field "$deb" Package Version Installed-Size Depends Recommends
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libsdl2 libopenal1 libbullet libepoxy fonts-dejavu-core; do
  [[ "$depends" == *"$library"* ]] || fail "Depends names no $library: $depends"
done
# Every dependency is met by this Debian system, as it would be by apt on a fresh one.
printf 'Source: shapetown\n\n' > "$work/control"
dpkg-checkbuilddeps -d "$depends" "$work/control" || fail "the package's dependencies are not met here"

step "unpack into $root"
dpkg -x "$deb" "$root"
game="$root/usr/games/shapetown"
data="$root/usr/share/shapetown"
id="$(basename "$root"/usr/share/applications/*.desktop .desktop)"
[ -x "$game" ] || fail "no program at /usr/games/shapetown"
for file in "$data/scenes/city.json" "$data/textures/icons/touch_take.png" \
            "$data/voice/en/intro_audio.wav" "$data/voice/he/intro_audio.wav" \
            "$root/usr/share/metainfo/$id.metainfo.xml" "$root/usr/share/man/man6/shapetown.6.gz"; do
  [ -s "$file" ] || fail "missing from the package: ${file#"$root"}"
done
if find "$root" -name '*.json' -path '*/voice/*' -o -name 'screen_texts.json' | grep -q .; then
  fail "the package carries the generators' inputs"
fi

step "desktop entry, metainfo, manual page, icons"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
grep -q '^Name\[he\]=' "$root/usr/share/applications/$id.desktop" || fail "the desktop entry has no Hebrew name"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/shapetown.6.gz" 2>&1 >/dev/null)"
[ -z "$man_warnings" ] || fail "the manual page has troff warnings: $man_warnings"
python3 - "$root/usr/share/icons/hicolor" "$id" <<'PY'
import struct, sys
from pathlib import Path
theme, name = Path(sys.argv[1]), sys.argv[2]
sizes = []
for folder in sorted(theme.glob("*x*")):
    png = folder / "apps" / f"{name}.png"
    head = png.read_bytes()[:24]
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{png}: not a PNG"
    width, height = struct.unpack(">II", head[16:24])
    assert f"{width}x{height}" == folder.name, f"{png}: {width}x{height} in {folder.name}"
    sizes.append(width)
for needed in (16, 32, 48, 64, 128, 256):
    assert needed in sizes, f"no {needed}x{needed} icon (have {sizes})"
print("icons:", " ".join(map(str, sorted(sizes))))
PY

# From here on the game runs from a folder that is not the source tree, with a fresh data folder.
cd "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

step "--version"
version="$("$game" --version)"
[ "$version" = "shapetown $(dpkg-deb --field "$deb" Version | sed 's/-[^-]*$//')" ] || fail "--version printed '$version'"
echo "$version"

step "the installed game reads the installed scene"
# A broken scene in the installed folder must stop the game, naming that file: it is the one read.
cp "$data/scenes/city.json" "$work/city.json"
echo '{' > "$data/scenes/city.json"
if "$game" --headless --seconds 1 --data-dir "$work/data-broken" 2> "$work/broken.txt"; then
  fail "the game ran with the installed scene broken: it read another one"
fi
grep -q "$data/scenes/city.json" "$work/broken.txt" || fail "the error names another scene: $(cat "$work/broken.txt")"
cp "$work/city.json" "$data/scenes/city.json"

step "headless, 60 s of game time"
"$game" --headless --seconds 60 --data-dir "$work/data" --trace "$work/headless.jsonl" --dump "$work/dump.json" \
  2> "$work/headless.err" || { cat "$work/headless.err" >&2; fail "the headless run failed"; }
cat "$work/headless.err" >&2
python3 - "$work/headless.jsonl" "$work/dump.json" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
spawned = [e["name"] for e in events if e["ev"] == "spawn"]
assert "Player" in spawned, f"the intro never gave way to the player: spawned {spawned}"
dump = json.load(open(sys.argv[2]))
assert dump["u"] >= 60.0, f"the game stopped after {dump['u']} s"
print(f"headless: {dump['f']} frames, {len(events)} trace events, spawned {len(spawned)}")
PY

step "offscreen, one frame, screenshot"
"$game" --offscreen --seconds 0.01 --data-dir "$work/data" --screenshot "$work/shot.png" --window 1280x720 \
  2> "$work/offscreen.err" || { cat "$work/offscreen.err" >&2; fail "the offscreen run failed"; }
cat "$work/offscreen.err" >&2
# A texture, clip or font the package lacks is only a warning to the game; here it is a failure.
if grep -iE "cannot|no such file|missing" "$work/headless.err" "$work/offscreen.err"; then
  fail "the installed game could not read all of its files"
fi
python3 - "$work/shot.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (1280, 720), f"the screenshot is {width}x{height}"
# The pixels, unfiltered, to see that a picture was drawn and not one flat colour.
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw, channels = zlib.decompress(idat), (data[25] == 6 and 4) or 3
stride = width * channels
colours, previous = set(), bytearray(stride)
for y in range(height):
    kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        left = row[i - channels] if i >= channels else 0
        up, upleft = previous[i], previous[i - channels] if i >= channels else 0
        if kind == 1: row[i] = (row[i] + left) & 255
        elif kind == 2: row[i] = (row[i] + up) & 255
        elif kind == 3: row[i] = (row[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - upleft
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
            row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upleft)) & 255
    if y % 8 == 0:
        colours.update(bytes(row[x:x + 3]) for x in range(0, stride, channels * 8))
    previous = row
assert len(colours) > 50, f"the screenshot has only {len(colours)} colours"
print(f"screenshot: {width}x{height}, {len(colours)} colours in a sample")
PY

step "package test passed"
