#!/usr/bin/env bash
# `make install` honours PREFIX in a build folder that already exists, and DESTDIR before it;
# the installed window started from an empty folder, as a menu entry starts it, finds the
# value lists in share/ostrelic beside its bin folder and opens; the menu entry, the icon and
# the measurement file types and the manual pages are installed with it, and the entry opens
# exactly those types with the file as %f.
# Usage: window_installed.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
build_dir=$(cd "$(dirname "$(realpath "$1")")/.." && pwd)  # bin/ of the build
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

need_tools cmake make
start_session

# make install on the build at hand, without building it again.
install_with() {
  make --no-print-directory -s -C "$source_dir" -o build install BUILD="$build_dir" "$@" >"$work/install.log" 2>&1 ||
    fail "make install $* failed: $(cat "$work/install.log")"
}

expect_tree() {
  local root=$1 file
  for file in bin/ostrelic bin/ostrelic-cli share/ostrelic/L_value.txt share/ostrelic/C_value.txt \
    share/applications/ostrelic.desktop share/icons/hicolor/32x32/apps/ostrelic.xpm \
    share/icons/hicolor/16x16/apps/ostrelic.xpm share/mime/packages/ostrelic.xml \
    share/man/man1/ostrelic.1 share/man/man1/ostrelic-cli.1; do
    [ -e "$root/$file" ] || fail "$file is not installed under $root"
  done
  ls "$root"/share/ostrelic/examples/* >/dev/null 2>&1 || fail "no examples are installed under $root"
}

prefix="$work/prefix"
install_with PREFIX="$prefix"
expect_tree "$prefix"
staged="$work/staged-prefix"
install_with PREFIX="$staged" DESTDIR="$work/stage"
expect_tree "$work/stage$staged"
[ ! -e "$staged" ] || fail "DESTDIR was ignored: the tree went to $staged itself"

entry="$prefix/share/applications/ostrelic.desktop"
grep -qx 'Exec=ostrelic %f' "$entry" || fail "the menu entry does not hand the file over as %f"
declared=$(grep -o '<mime-type type="[^"]*"' "$prefix/share/mime/packages/ostrelic.xml" | cut -d'"' -f2 | sort | tr '\n' ';')
opened=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort | tr '\n' ';')
[ -n "$declared" ] && [ "$declared" = "$opened" ] || fail "the entry opens '$opened', the package declares '$declared'"
# The types' globs as the desktop's database reads them, where its tool is at hand.
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "the shared-mime-info package does not compile"
  for ending in s1p s2p cti cit citi ostrelic; do
    grep -q ":\*\.$ending\(:\|\$\)" "$prefix/share/mime/globs2" || fail "no type for .$ending"
  done
fi

# man finds both pages where they were installed.
if command -v man >/dev/null 2>&1; then
  for page in ostrelic ostrelic-cli; do
    found=$(MANPATH="$prefix/share/man" man -w "$page" 2>&1) || true
    [ "$found" = "$prefix/share/man/man1/$page.1" ] || fail "man does not find the installed $page(1): $found"
  done
fi

folder="$work/empty"
mkdir -p "$folder"
start_window "$prefix/bin/ostrelic"
if xdotool search --onlyvisible --name '^Ostrelic$' >/dev/null 2>&1; then fail "start-up showed a message"; fi
echo "installed under PREFIX and under DESTDIR; the window opens from an empty folder"
