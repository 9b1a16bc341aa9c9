#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Usage: install-deps.sh [build|test|fuzz]   (each level includes the one before)
#   build: compiling and running the two programs; test: the suite, the benchmarks and the
#   scripted window; fuzz: clang and its libFuzzer runtime.
# On a system without apt-get and dpkg-query it names what to install in one line and exits 0,
# so that `make` goes on to CMake, which says precisely what it still misses.
set -euo pipefail
level=${1:-build}

# Each entry is "Debian package:what it brings", so that the same list serves a machine without
# Debian's tools. fonts-liberation brings Liberation Sans Narrow, the window's font; libxcb1-dev
# lets the window see whether its X display answers before Qt is started; libnlopt-dev brings the
# local optimiser that polishes the search's answers to continuous values.
packages=(
  "cmake:CMake 3.25+" "ninja-build:Ninja" "g++:a C++20 compiler" "make:make"
  "qt6-base-dev:Qt 6 Core/Gui/Widgets development files" "libgl-dev:OpenGL development files"
  "libxcb1-dev:libxcb development files" "fonts-dejavu-core:DejaVu fonts"
  "fonts-liberation:Liberation fonts" "libnlopt-dev:NLopt, the optimiser of optimize --polish"
)
case "$level" in
  test|fuzz) packages+=(
    "libgtest-dev:GoogleTest" "libgmock-dev:GoogleMock" "libbenchmark-dev:Google Benchmark"
    "xvfb:Xvfb" "xauth:xauth" "xdotool:xdotool" "x11-utils:xwininfo" "imagemagick:ImageMagick"
    "xclip:xclip" "strace:strace, which counts the files a command opens"
    "python3:Python 3, which sends the window manager's close to a window (through libx11-6)"
    "libx11-6:libX11"
  ) ;;
esac
case "$level" in
  fuzz) packages+=("clang:clang" "libclang-rt-14-dev:clang's libFuzzer runtime") ;;
esac

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  wanted=$(printf '%s, ' "${packages[@]#*:}")
  echo "install-deps.sh: no apt-get/dpkg-query here; install ${wanted%, } yourself (going on with CMake)"
  exit 0
fi

missing=()
for entry in "${packages[@]}"; do
  p=${entry%%:*}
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
