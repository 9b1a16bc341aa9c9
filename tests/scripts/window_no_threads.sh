#!/usr/bin/env bash
# The real window under a process limit that forbids every new thread, as an unprivileged user
# gets it from `prlimit --nproc`: Find best values (Ctrl+F) on the shipped example says in a
# message that the search cannot start, and the window keeps running; nothing aborts.
# The limit binds only users without the privilege to exceed it, so run as root this runs the
# window as `nobody`, from a copy in the scratch folder when the build lies in a folder closed to
# other users (skipping when that user cannot reach the X server).
# Usage: window_no_threads.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$(realpath "$1")
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

command -v prlimit >/dev/null 2>&1 || { echo "SKIP: prlimit is not installed"; exit 77; }
begin_with_example "$source_dir"
cp "$example" "$folder/antenna.s1p"

as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null 2>&1 || { echo "SKIP: setpriv is not installed"; exit 77; }
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  chmod 755 "$work"
  chown -R nobody "$folder"
  mkdir -p "$XDG_CONFIG_HOME" && chown nobody "$XDG_CONFIG_HOME"
  if ! "${as_user[@]}" test -x "$exe"; then
    cp "$exe" "$work/ostrelic"
    exe=$work/ostrelic
  fi
fi

(cd "$folder" && HOME="$folder" exec "${as_user[@]}" "$exe" antenna.s1p >"$work/window.log" 2>&1) &
window_pid=$!
window_id=$(find_window '^Ostrelic 1\.4\.1$') ||
  { echo "SKIP: the window did not start as an unprivileged user: $(cat "$work/window.log")"; exit 77; }
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
settle
window_geometry "$window_id"
click_at "$window_id" 40 320  # slot 0 on

# The program runs the window as its own process; it is the one the limit is set on.
pid=$(pgrep -u "$(id -u nobody 2>/dev/null || id -u)" -f "$exe antenna.s1p" | head -1 || true)
[ -n "$pid" ] || pid=$window_pid
# Set by the same user: lowering one's own limit needs no privilege.
"${as_user[@]}" prlimit --pid "$pid" --nproc=1:1

xdotool key ctrl+f
settle 2
kill -0 "$pid" 2>/dev/null || fail "the window ended under the process limit: $(cat "$work/window.log")"
message=$(find_window '^Ostrelic$') || fail "no message said why the search did not run"
screenshot no_threads
xdotool windowfocus --sync "$message" 2>/dev/null || true
xdotool key Return
settle
kill -0 "$pid" 2>/dev/null || fail "the window ended after the message: $(cat "$work/window.log")"
echo "PASS: the window said why the search could not start and kept running"
