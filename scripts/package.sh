#!/usr/bin/env bash
# Builds Shape Town and makes its Debian package with CPack; prints the package's path last.
#   scripts/package.sh [BUILD_DIR] [extra cmake options...]
# The package is made from the build folder as it is (default: build), so after scripts/test.sh it
# takes seconds: CPack strips the program's debugging symbols on the way.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build}"
shift || true
scripts/install-deps.sh
scripts/build.sh "$build_dir" "$@" >&2
rm -f "$build_dir"/packages/shapetown_*.deb
(cd "$build_dir" && cpack -G DEB) >&2
shopt -s nullglob
packages=("$build_dir"/packages/shapetown_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "package.sh: expected one package in $build_dir/packages, found ${#packages[@]}" >&2
  exit 1
fi
realpath "${packages[0]}"
