#!/usr/bin/env bash
# The real window closed in the middle of a search that runs for minutes, under a virtual X
# server: a session of a 1601-point measurement, 101-entry value lists, any kind in each of the
# four slots, fewer parts, tolerances, lossy parts and the power objective; Ctrl+Shift+F, Enter,
# a few seconds of searching, then the close a window manager sends: the process is gone within
# a second, and it ended normally.
# Usage: window_close_searching.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$(realpath "$1")
cli=$(realpath "$2")
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

need_tools python3
begin_with_example "$source_dir"
awk 'BEGIN { print "# MHz S RI R 50"
             for (i = 0; i < 1601; i++) { f = 1000 + i * 3.125
                                          printf "%.4f %.6f %.6f\n", f, 0.6 * cos(f / 300), 0.5 * sin(f / 170) } }' \
  >"$folder/wide.s1p"
awk 'BEGIN { for (i = 0; i <= 100; i++) printf "%.3g\n", 0.5 * exp(i * log(200) / 100) }' >"$folder/L_value.txt"
cp "$folder/L_value.txt" "$folder/C_value.txt"
session="$folder/heavy.ostrelic"
(cd "$folder" && "$cli" session wide.s1p --ladder series-l=0.5,shunt-c=0.5,series-l=0.5,shunt-c=0.5 \
  --inductor-q 50@900 --capacitor-q 200@900 --out "$session") || fail "the tool did not write the session"
python3 - "$session" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    session = json.load(f)
session["search"] = {"slots": [{"mode": "any-kind", "kind": "series-l"}] * 4, "fewer": True, "objective": "power",
                     "inductor_tolerance": "5%", "capacitor_tolerance": "0.1", "all_measurements": True, "results": 10}
with open(sys.argv[1], "w") as f:
    json.dump(session, f)
PY

(cd "$folder" && exec "$exe" "$session" >"$work/window.log" 2>&1) &
window_pid=$!
window_id=$(find_window '^heavy\.ostrelic - Ostrelic 1\.4\.1$') ||
  fail "no window titled with the session: $(cat "$work/window.log")"
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
settle
threads_before=$(ps -o nlwp= -p "$window_pid" | tr -d ' ')
search_with_shortcuts
threads_searching=$(ps -o nlwp= -p "$window_pid" | tr -d ' ')
[ "$threads_searching" -gt "$threads_before" ] ||
  fail "no search seems to run: $threads_searching threads, $threads_before before Enter"

# Timed from the moment the close has gone to the server (the helper's own start-up, which
# takes a while on a loaded machine, is not the window's).
close_window "$window_id"
started=$(date +%s%N)
until has_ended "$window_pid"; do
  [ $(( ($(date +%s%N) - started) / 1000000 )) -lt 10000 ] || fail "the window still runs 10 s after it was closed mid-search"
  sleep 0.02
done
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$elapsed" -le 1000 ] || fail "the process took ${elapsed} ms to end after the close"
status=0
wait "$window_pid" || status=$?
window_pid=""
[ "$status" -eq 0 ] || fail "the window ended with status $status: $(cat "$work/window.log")"
echo "closed ${threads_searching}-thread search after 3 s: the process was gone ${elapsed} ms later, status 0"
