#!/usr/bin/env bash
# Starts the window from a folder that holds the shipped value lists and example files. Without
# a display it says how to run under a virtual one and fails, so that a script sees it.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set). Run it on a desktop, or under a virtual one:"
  echo "  xvfb-run -a make run"
  exit 1
fi
cd "$here/assets"
exec "$exe"
