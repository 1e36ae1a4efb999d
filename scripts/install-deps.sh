#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Shape Town needs.
# Idempotent: when everything is already there it only checks and returns.
set -euo pipefail

packages=(
  cmake g++ pkg-config ninja-build
  libsdl2-dev libepoxy-dev libgles-dev libegl-dev libglm-dev
  libbullet-dev librecast-dev libopenal-dev libstb-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox python3 fonts-dejavu-core xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0
  dpkg-dev file desktop-file-utils appstream
  clang libclang-rt-14-dev strace
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
