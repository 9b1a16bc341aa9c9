#!/usr/bin/env bash
# An installed window started from an empty folder, as a menu entry starts it, finds the
# installed value lists and opens; the menu entry and the icon are installed with it.
# Usage: window_installed.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
build_dir=$(cd "$(dirname "$(realpath "$1")")/.." && pwd)  # bin/ of the build
. "$(dirname "$0")/lib/xsession.sh"

need_tools cmake
start_session
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install failed: $(cat "$work/install.log")"
for file in bin/ostrelic share/ostrelic/L_value.txt share/ostrelic/C_value.txt share/applications/ostrelic.desktop \
  share/icons/hicolor/32x32/apps/ostrelic.xpm share/icons/hicolor/16x16/apps/ostrelic.xpm; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
ls "$prefix"/share/ostrelic/examples/* >/dev/null 2>&1 || fail "no examples are installed"

folder="$work/empty"
mkdir -p "$folder"
start_window "$prefix/bin/ostrelic"
if xdotool search --onlyvisible --name '^Ostrelic$' >/dev/null 2>&1; then fail "start-up showed a message"; fi
echo "installed under a fresh prefix; the window opens from an empty folder"
