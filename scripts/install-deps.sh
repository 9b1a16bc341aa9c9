#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Usage: install-deps.sh [build|test|fuzz]   (each level includes the one before)
#   build: compiling and running the two programs; test: the suite, the benchmarks and the
#   scripted window; fuzz: clang and its libFuzzer runtime.
set -euo pipefail
level=${1:-build}

# fonts-liberation brings Liberation Sans Narrow, the window's font; libxcb1-dev lets the window
# see whether its X display answers before Qt is started.
packages=(cmake ninja-build g++ make qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core fonts-liberation)
case "$level" in
  test|fuzz) packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick xclip) ;;
esac
case "$level" in
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
