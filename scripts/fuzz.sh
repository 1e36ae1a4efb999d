#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/) with clang into their own build folder and runs each for
# SECONDS (default 60) on a copy of its seed corpus, with the address and undefined-behaviour
# sanitizers. Fails when any harness finds a crash, a hang or a broken promise; the input that
# did it is kept in BUILD_DIR/fuzz-findings/<harness>/ and its report in <harness>.log.
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR] [harness...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build_dir="${2:-build-fuzz}"
shift $(( $# > 2 ? 2 : $# )) || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then harnesses=(scene_file preference_store script options); fi

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  generator=()
  if command -v ninja >/dev/null; then generator=(-G Ninja); fi
  CC=clang CXX=clang++ cmake -S . -B "$build_dir" "${generator[@]}" -DST_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --parallel "$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for harness in "${harnesses[@]}"; do
  corpus="$build_dir/fuzz-corpus/$harness"
  findings="$build_dir/fuzz-findings/$harness"
  log="$build_dir/fuzz-findings/$harness.log"
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/corpus/"$harness"/* "$corpus"/
  # -timeout: one input that takes 10 s is a hang, as much a finding as a crash.
  if "$build_dir/${harness}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
    summary=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
    echo "fuzz: $harness: ok in ${seconds}s: ${summary:-no summary}"
  else
    echo "fuzz: $harness: FOUND A FAULT; input and report in $findings/ and $log"
    grep -E 'ERROR|broken promise|SUMMARY' "$log" | head -5 || true
    status=1
  fi
done
exit $status
