#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite.
#   scripts/test.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
shift || true
scripts/install-deps.sh
scripts/build.sh "$build_dir" "$@"
# Headless and offscreen runs need no display, no sound card and no real data folder.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# A whole first-run cycle on the real city takes minutes under the sanitizers: the limit is generous.
# ST_CTEST_EXCLUDE: a regular expression of tests to leave out (the sanitizer pass leaves out the
# longest scenarios, which the plain pass runs).
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 1800 ${ST_CTEST_EXCLUDE:+-E "$ST_CTEST_EXCLUDE"}
