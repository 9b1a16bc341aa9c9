#!/usr/bin/env bash
# Starts the window from a folder that holds the shipped value lists and example files.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set). Run it on a desktop, or under a virtual one:"
  echo "  xvfb-run -a make run"
  exit 0
fi
cd "$here/assets"
exec "$exe"
