#!/usr/bin/env bash
# Renders Shape Town's voice lines (assets/voice/lines.json) and its sound effects to WAV files,
# and writes the length of every clip so the scene generator can use real lengths.
#
# Usage: tools/make_voices.sh OUTPUT_DIR LENGTHS_JSON [LINES_JSON]
#   OUTPUT_DIR/voice/<language>/<field>.wav   one per line of LINES_JSON (default: assets/voice/lines.json)
#   OUTPUT_DIR/sound/<name>.wav               the unlock chime and the footstep loops
#   LENGTHS_JSON                              {"voice/en/intro_audio": 6.123, ...} in seconds
#
# Every file is 22050 Hz mono 16-bit. Voice lines are trimmed of silence and peak-normalised to
# -3 dBFS. A WAV newer than the lines file and this script is kept, so a run with nothing to do
# takes well under a second. The lengths file is rewritten when a length changes or anything was
# rendered, so a build tool that depends on it sees it newer than its inputs after every run.
# Needs espeak-ng, sox and python3 (for reading JSON).

set -euo pipefail

SCRIPT_PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
readonly SCRIPT_PATH
readonly RATE_HZ=22050
readonly VOICE_PEAK_DB=-3
readonly FOOTSTEPS_PEAK_DB=-6    # a background loop: kept below the voice

fail() { echo "make_voices.sh: $*" >&2; exit 1; }
calc() { python3 -c "print(round($1, 6))"; }   # bash has no floating point

for tool in espeak-ng sox python3; do
    command -v "$tool" >/dev/null 2>&1 ||
        fail "needs '$tool' on the PATH (Debian: apt-get install espeak-ng sox python3)"
done

(( $# == 2 || $# == 3 )) || fail "usage: make_voices.sh OUTPUT_DIR LENGTHS_JSON [LINES_JSON]"
readonly OUT_DIR="$1"
readonly LENGTHS_JSON="$2"
readonly LINES_JSON="${3:-$(dirname "$SCRIPT_PATH")/../assets/voice/lines.json}"
[[ -f "$LINES_JSON" ]] || fail "$LINES_JSON: no such file (the voice lines)"

# espeak-ng voice, words per minute and pitch (0-99, default 50) by clip language folder.
# English is a little slower and higher than espeak's default, to sound friendly to young children.
# Hebrew lines carry their pronunciation as phoneme input ([[...]]) in "speak": written Hebrew has
# no vowels, and the he voice's spelling rules alone turn it into consonant clusters.
declare -A VOICE=([en]=en-us [he]=he)
declare -A SPEED_WPM=([en]=150 [he]=155)
declare -A PITCH=([en]=55 [he]=55)

WORK_DIR="$(mktemp -d)"
trap 'rm -rf "$WORK_DIR"' EXIT

# True when $1 exists and is newer than each of the other arguments.
up_to_date() {
    local target="$1"; shift
    [[ -f "$target" ]] || return 1
    local source
    for source in "$@"; do [[ "$target" -nt "$source" ]] || return 1; done
}

# The lines as "name<TAB>language<TAB>espeak input" rows, checked on the way.
read_lines() {
    python3 - "$LINES_JSON" "${!VOICE[@]}" <<'PY'
import json, re, sys
path, languages = sys.argv[1], set(sys.argv[2:])
def die(message):
    sys.exit(f"make_voices.sh: {path}: {message}")
try:
    with open(path, encoding="utf-8") as f:
        lines = json.load(f)
except (OSError, ValueError) as e:
    die(f"not readable as JSON ({e})")
if not isinstance(lines, dict):
    die("expected an object of clip name -> {\"text\", \"speak\"}")
for name, line in lines.items():
    m = re.fullmatch(r"voice/([a-z]{2})/[A-Za-z0-9_]+", name)
    if not m or m.group(1) not in languages:
        die(f"clip name '{name}' should be voice/<{'|'.join(sorted(languages))}>/<field>")
    if not isinstance(line, dict) or not isinstance(line.get("text"), str) or not line["text"].strip():
        die(f"'{name}' needs a non-empty \"text\"")
    speak = line.get("speak", line["text"])
    if not isinstance(speak, str) or not speak.strip():
        die(f"'{name}': \"speak\" should be a non-empty string when given")
    print(f"{name}\t{m.group(1)}\t{' '.join(speak.split())}")
PY
}

# render_voice NAME LANGUAGE INPUT: one trimmed, normalised line, written in one step so a broken
# run never leaves a half file that looks up to date.
render_voice() {
    local name="$1" language="$2" input="$3"
    local out="$OUT_DIR/$name.wav" raw="$WORK_DIR/${name//\//_}.raw.wav"
    mkdir -p "$(dirname "$out")"
    espeak-ng -v "${VOICE[$language]}" -s "${SPEED_WPM[$language]}" -p "${PITCH[$language]}" \
        -w "$raw" -- "$input" || fail "espeak-ng could not speak '$name'"
    # Trim silence at both ends (fading the cut edges), then a short breath of silence around it.
    sox -R "$raw" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" \
        silence 1 0.01 -45d reverse silence 1 0.01 -45d fade q 0.02 reverse fade q 0.005 \
        pad 0.03 0.12 norm "$VOICE_PEAK_DB" || fail "sox could not process '$name'"
    mv -f "$out.part.wav" "$out"
}

# The unlock chime: a rising C major arpeggio of soft bell tones (a tone and its octave).
render_unlock() {
    local out="$1" notes=(523.25 659.25 783.99 1046.50) parts=() k
    for k in "${!notes[@]}"; do
        local hz="${notes[$k]}" ring_s=0.6
        (( k == ${#notes[@]} - 1 )) && ring_s=1.1
        local part="$WORK_DIR/unlock_$k.wav"
        sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$part" \
            synth "$ring_s" sine "$hz" sine mix "$(calc "2 * $hz")" \
            fade l 0.004 "$ring_s" "$(calc "$ring_s - 0.005")" \
            pad "$(calc "$k * 0.11")" 0
        parts+=("$part")
    done
    sox -R -m "${parts[@]}" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" \
        pad 0 0.15 reverb 20 50 40 norm "$VOICE_PEAK_DB"
    mv -f "$out.part.wav" "$out"
}

# A side of a shape touched: a soft wooden knock with a short bright ring above it.
render_side_hit() {
    local out="$1"
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/knock.wav" synth 0.12 brownnoise \
        bandpass 420 1.5q fade t 0.002 0.12 0.1
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/ring.wav" synth 0.4 sine 880 sine mix 1320 \
        fade l 0.003 0.4 0.38 gain -14
    sox -R -m "$WORK_DIR/knock.wav" "$WORK_DIR/ring.wav" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer \
        "$out.part.wav" pad 0 0.08 norm "$VOICE_PEAK_DB"
    mv -f "$out.part.wav" "$out"
}

# One footfall in a slot of step_s seconds: a low heel thud, then a quieter, brighter toe scuff.
# The slot ends in silence, so slots laid end to end loop without a seam.
render_step() {
    local out="$1" step_s="$2" thud_s="$3" centre_hz="$4" gain_db="$5"
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/heel.wav" synth "$thud_s" brownnoise \
        highpass 80 lowpass "$centre_hz" fade t 0.002 "$thud_s" "$(calc "$thud_s - 0.003")"
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/toe.wav" synth 0.04 pinknoise \
        bandpass "$(calc "3 * $centre_hz")" 1.2q fade t 0.002 0.04 0.035 gain -10 pad 0.035 0
    local samples
    samples="$(calc "round($step_s * $RATE_HZ)")"
    sox -R -m "$WORK_DIR/heel.wav" "$WORK_DIR/toe.wav" -r "$RATE_HZ" -c 1 -b 16 "$out" \
        gain "$gain_db" pad 0 "$step_s" trim 0 "${samples}s"
}

# footsteps OUT STEP_S STEPS THUD_S CENTRE_HZ: a loop of STEPS footfalls (an even number, so left
# and right alternate across the seam too).
render_footsteps() {
    local out="$1" step_s="$2" steps="$3" thud_s="$4" centre_hz="$5" slots=() k
    render_step "$WORK_DIR/left.wav" "$step_s" "$thud_s" "$centre_hz" 0
    render_step "$WORK_DIR/right.wav" "$step_s" "$thud_s" "$(calc "0.85 * $centre_hz")" -1.5
    for (( k = 0; k < steps; k++ )); do
        (( k % 2 == 0 )) && slots+=("$WORK_DIR/left.wav") || slots+=("$WORK_DIR/right.wav")
    done
    sox -R "${slots[@]}" -e signed-integer "$out.part.wav" norm "$FOOTSTEPS_PEAK_DB"
    mv -f "$out.part.wav" "$out"
}

# effect OUT SOX_ARGS...: a sound effect synthesised by sox from nothing, written in one step.
render_effect() {
    local out="$1"; shift
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" "$@" || fail "sox could not make '$out'"
    mv -f "$out.part.wav" "$out"
}

# The bowling pins' crash: a wooden tok and clacks of pins falling one after another.
render_pins_hit() {
    local out="$1"
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/clack.wav" synth 0.09 pinknoise bandpass 2200 1.2q fade q 0.002 0.09 0.08
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/tok.wav" synth 0.12 sine 820 sine mix 1230 fade q 0.002 0.12 0.11
    sox -R -m "$WORK_DIR/tok.wav" "|sox -R $WORK_DIR/clack.wav -p pad 0.05 0" "|sox -R $WORK_DIR/clack.wav -p pad 0.13 0 gain -3" \
        "|sox -R $WORK_DIR/clack.wav -p pad 0.22 0 gain -5" "|sox -R $WORK_DIR/tok.wav -p pad 0.3 0 gain -6" \
        "|sox -R $WORK_DIR/clack.wav -p pad 0.41 0 gain -8" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" \
        pad 0 0.5 reverb 30 norm -3 || fail "sox could not make '$out'"
    mv -f "$out.part.wav" "$out"
}

rows="$(read_lines)" || exit 1
mkdir -p "$OUT_DIR/sound"

# Voices: render the stale ones a few at a time.
names=()
rendered=0
jobs_running=0
max_jobs="$(nproc 2>/dev/null || echo 4)"
while IFS=$'\t' read -r name language input; do
    names+=("$name")
    up_to_date "$OUT_DIR/$name.wav" "$LINES_JSON" "$SCRIPT_PATH" && continue
    render_voice "$name" "$language" "$input" &
    (( ++rendered ))
    if (( ++jobs_running >= max_jobs )); then wait -n; (( jobs_running-- )); fi
done <<< "$rows"
while (( jobs_running > 0 )); do wait -n; (( jobs_running-- )); done

# Sounds: walking at two steps a second, running at a little over three.
if ! up_to_date "$OUT_DIR/sound/unlock.wav" "$SCRIPT_PATH"; then
    render_unlock "$OUT_DIR/sound/unlock.wav"; (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/footsteps_walk.wav" "$SCRIPT_PATH"; then
    render_footsteps "$OUT_DIR/sound/footsteps_walk.wav" 0.5 4 0.09 900; (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/footsteps_run.wav" "$SCRIPT_PATH"; then
    render_footsteps "$OUT_DIR/sound/footsteps_run.wav" 0.3 6 0.07 1300; (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/side_hit.wav" "$SCRIPT_PATH"; then
    render_side_hit "$OUT_DIR/sound/side_hit.wav"; (( ++rendered ))
fi
names+=(sound/unlock sound/footsteps_walk sound/footsteps_run sound/side_hit)

# The mini-games' sounds: the ball rolling off, the pins' crash, the pin robot's motor, a marble's
# whoosh and its pop.
if ! up_to_date "$OUT_DIR/sound/bowling_throw.wav" "$SCRIPT_PATH"; then
    render_effect "$OUT_DIR/sound/bowling_throw.wav" synth 1.2 brownnoise lowpass 220 tremolo 11 45 fade q 0.12 1.2 0.5 norm -4
    (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/bowling_hit.wav" "$SCRIPT_PATH"; then
    render_pins_hit "$OUT_DIR/sound/bowling_hit.wav"; (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/pins_reload.wav" "$SCRIPT_PATH"; then
    render_effect "$OUT_DIR/sound/pins_reload.wav" synth 1.8 sawtooth 96 sawtooth mix 98.5 lowpass 700 tremolo 7 35 \
        fade q 0.25 1.8 0.35 norm -8
    (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/marble_throw.wav" "$SCRIPT_PATH"; then
    render_effect "$OUT_DIR/sound/marble_throw.wav" synth 0.6 pinknoise bandpass 1600 2.5q fade h 0.25 0.6 0.3 norm -8
    (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/marble_explosion.wav" "$SCRIPT_PATH"; then
    render_effect "$OUT_DIR/sound/marble_explosion.wav" synth 1.5 brownnoise lowpass 450 fade q 0.004 1.5 1.35 overdrive 12 norm -3
    (( ++rendered ))
fi
names+=(sound/bowling_throw sound/bowling_hit sound/pins_reload sound/marble_throw sound/marble_explosion)

# The boat, race and cube games' sounds: the crowd's applause at the top of the lift, the lift's
# motor, a cube put down, the "no" of a refused cube, and the race's running tune.
render_applause() {
    local out="$1"
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/clap_a.wav" synth 3.2 pinknoise band 2200 1800 tremolo 13 70
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/clap_b.wav" synth 3.2 pinknoise band 3000 2000 tremolo 17 60
    sox -R -m "$WORK_DIR/clap_a.wav" "$WORK_DIR/clap_b.wav" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" \
        fade q 0.3 3.2 0.9 norm -6 || fail "sox could not make '$out'"
    mv -f "$out.part.wav" "$out"
}
render_no() {
    local out="$1"
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/no_a.wav" synth 0.22 square 330 gain -4 lowpass 1500 fade q 0.01 0.22 0.04
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/no_b.wav" synth 0.3 square 233 gain -4 lowpass 1500 fade q 0.01 0.3 0.1
    sox -R "$WORK_DIR/no_a.wav" "$WORK_DIR/no_b.wav" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" \
        pad 0 0.06 norm -6 || fail "sox could not make '$out'"
    mv -f "$out.part.wav" "$out"
}
render_race_music() {
    local out="$1" notes=() k=0
    for round in 1 2 3 4; do
        for f in 523.25 659.25 783.99 659.25 587.33 698.46 880.00 698.46; do
            sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/note_$k.wav" synth 0.25 triangle "$f" fade q 0.01 0.25 0.08
            notes+=("$WORK_DIR/note_$k.wav"); (( ++k ))
        done
    done
    sox -R "${notes[@]}" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" norm -9 || fail "sox could not make '$out'"
    mv -f "$out.part.wav" "$out"
}
if ! up_to_date "$OUT_DIR/sound/applause.wav" "$SCRIPT_PATH"; then
    render_applause "$OUT_DIR/sound/applause.wav"; (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/lift_motor.wav" "$SCRIPT_PATH"; then
    render_effect "$OUT_DIR/sound/lift_motor.wav" synth 2.2 sawtooth 62 sine mix 124 tremolo 9 35 lowpass 900 \
        fade q 0.2 2.2 0.3 norm -8
    (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/cube_place.wav" "$SCRIPT_PATH"; then
    render_effect "$OUT_DIR/sound/cube_place.wav" synth 0.12 sine 520:260 fade q 0.002 0.12 0.06 norm -4
    (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/no.wav" "$SCRIPT_PATH"; then
    render_no "$OUT_DIR/sound/no.wav"; (( ++rendered ))
fi
if ! up_to_date "$OUT_DIR/sound/race_music.wav" "$SCRIPT_PATH"; then
    render_race_music "$OUT_DIR/sound/race_music.wav"; (( ++rendered ))
fi
names+=(sound/applause sound/lift_motor sound/cube_place sound/no sound/race_music)

# A hidden shape found: a soft pop, then a quick rising sparkle of bell tones.
render_find_hit() {
    local out="$1" notes=(1046.50 1318.51 1567.98 2093.00) parts=() k
    sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$WORK_DIR/find_pop.wav" synth 0.09 pinknoise bandpass 900 1.4q \
        fade q 0.002 0.09 0.08 gain -2
    parts+=("$WORK_DIR/find_pop.wav")
    for k in "${!notes[@]}"; do
        local hz="${notes[$k]}" part="$WORK_DIR/find_$k.wav"
        sox -R -n -r "$RATE_HZ" -c 1 -b 16 "$part" synth 0.4 sine "$hz" sine mix "$(calc "2 * $hz")" \
            fade l 0.003 0.4 0.37 gain -4 pad "$(calc "0.05 + $k * 0.07")" 0
        parts+=("$part")
    done
    sox -R -m "${parts[@]}" -r "$RATE_HZ" -c 1 -b 16 -e signed-integer "$out.part.wav" \
        pad 0 0.12 reverb 25 50 40 norm "$VOICE_PEAK_DB" || fail "sox could not make '$out'"
    mv -f "$out.part.wav" "$out"
}
if ! up_to_date "$OUT_DIR/sound/find_hit.wav" "$SCRIPT_PATH"; then
    render_find_hit "$OUT_DIR/sound/find_hit.wav"; (( ++rendered ))
fi
names+=(sound/find_hit)

# Lengths, read from the WAV headers in one go.
python3 - "$OUT_DIR" "$LENGTHS_JSON" "$rendered" "${names[@]}" <<'PY'
import json, os, sys, wave
out_dir, lengths_path, rendered, names = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
lengths = {}
for name in names:
    path = os.path.join(out_dir, name + ".wav")
    with wave.open(path) as w:
        lengths[name] = round(w.getnframes() / w.getframerate(), 3)
text = json.dumps(lengths, indent=2) + "\n"
try:
    with open(lengths_path, encoding="utf-8") as f:
        if f.read() == text:
            if rendered:
                os.utime(lengths_path)
            sys.exit(0)
except OSError:
    pass
os.makedirs(os.path.dirname(os.path.abspath(lengths_path)), exist_ok=True)
with open(lengths_path + ".part", "w", encoding="utf-8") as f:
    f.write(text)
os.replace(lengths_path + ".part", lengths_path)
PY
