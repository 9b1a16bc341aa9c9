#!/usr/bin/env bash
# An installed window started from an empty folder, as a menu entry starts it, finds the
# installed value lists and opens; the menu entry, the icon and the measurement file types
# are installed with it, and the entry opens exactly those types with the file as %f.
# Usage: window_installed.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
build_dir=$(cd "$(dirname "$(realpath "$1")")/.." && pwd)  # bin/ of the build
. "$(dirname "$0")/lib/xsession.sh"

need_tools cmake
start_session
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install failed: $(cat "$work/install.log")"
for file in bin/ostrelic share/ostrelic/L_value.txt share/ostrelic/C_value.txt share/applications/ostrelic.desktop \
  share/icons/hicolor/32x32/apps/ostrelic.xpm share/icons/hicolor/16x16/apps/ostrelic.xpm \
  share/mime/packages/ostrelic.xml; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
ls "$prefix"/share/ostrelic/examples/* >/dev/null 2>&1 || fail "no examples are installed"

entry="$prefix/share/applications/ostrelic.desktop"
grep -qx 'Exec=ostrelic %f' "$entry" || fail "the menu entry does not hand the file over as %f"
declared=$(grep -o '<mime-type type="[^"]*"' "$prefix/share/mime/packages/ostrelic.xml" | cut -d'"' -f2 | sort | tr '\n' ';')
opened=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort | tr '\n' ';')
[ -n "$declared" ] && [ "$declared" = "$opened" ] || fail "the entry opens '$opened', the package declares '$declared'"
# The types' globs as the desktop's database reads them, where its tool is at hand.
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "the shared-mime-info package does not compile"
  for ending in s1p s2p cti cit citi; do
    grep -q ":\*\.$ending\(:\|\$\)" "$prefix/share/mime/globs2" || fail "no type for .$ending"
  done
fi

folder="$work/empty"
mkdir -p "$folder"
start_window "$prefix/bin/ostrelic"
if xdotool search --onlyvisible --name '^Ostrelic$' >/dev/null 2>&1; then fail "start-up showed a message"; fi
echo "installed under a fresh prefix; the window opens from an empty folder"
