#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; those
# already installed are skipped, so a second run costs nothing. With --check
# it only names the missing ones and fails when there are any, without the
# package manager.
set -euo pipefail
check=0
[[ "${1:-}" == --check ]] && check=1
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  fonts-dejavu-core fonts-liberation
  googletest libgtest-dev libbenchmark-dev
  clang lld libclang-rt-14-dev
  xvfb xauth libx11-dev libxtst-dev
  time bc
  imagemagick
)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]} && check)); then
  echo "Missing packages: ${missing[*]}; bash scripts/install-deps.sh installs them" >&2
  exit 1
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
