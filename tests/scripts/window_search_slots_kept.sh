#!/usr/bin/env bash
# The Search window keeps its own number of slots, on the real window under a virtual X server,
# by the keyboard: `ostrelic FILE`, BAND I and four slots on, Ctrl+Shift+F, "Also fewer parts",
# Alt+N (ladders with two neighbours of one kind too, as --reducible), Enter (the search), Enter (the rank-1 row, two parts, applied): the window's slots 2 and 3 go
# off, yet the session saved then still searches four slots.
# Usage: window_search_slots_kept.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/lib/xsession.sh"

need_tools python3
start_on_example "$1" "$3"
cli=$(realpath "$2")
expected=$(cd "$folder" && "$cli" optimize "$example" --ladder series-l,series-l,series-l,series-l --reducible --fewer \
  --band1 824:894 --top 1 | sed -n '2p' | cut -d'"' -f2)
[ "$(tr ',' '\n' <<<"$expected" | wc -l)" -lt 4 ] || fail "the rank-1 ladder '$expected' is not shorter than four parts"

# From Load File: BAND I, then slots 0 to 3, in the window's tab order.
xdotool key Tab space
settle 0.5
xdotool key Tab space Tab space Tab space Tab space
settle
xdotool key ctrl+shift+f
search_id=$(focus_window '^Ostrelic Search$') || fail "Ctrl+Shift+F did not open the Search window"
settle
# From "Slots:" past the four slot boxes to "Also fewer parts", then its neighbours of one kind
# by their mnemonic; Enter presses the default Search.
xdotool key Tab Tab Tab Tab Tab space alt+n
settle 0.5
xdotool key Return
settle 3
xdotool key Return
settle
xdotool key Escape
settle
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
settle
xdotool key ctrl+shift+s
dialog=$(focus_window '^Save Session') || fail "Ctrl+Shift+S opened no dialog"
settle
xdotool key ctrl+a
xdotool type --delay 15 "$work/kept.ostrelic"
xdotool key Return
settle
[ -s "$work/kept.ostrelic" ] || fail "the session was not saved"
python3 - "$work/kept.ostrelic" "$expected" <<'PY' || fail "the saved session is not the applied row with four searched slots"
import json, sys
root = json.load(open(sys.argv[1]))
applied = ",".join("%s=%.15g" % (p["kind"], p["value"]) for p in root["ladder"] if p["on"])
if applied != sys.argv[2]:
    sys.exit("the window holds %s, not the applied %s" % (applied, sys.argv[2]))
count = root["search"]["slot_count"]
if count != 4:
    sys.exit("slot_count is %r after applying %s" % (count, sys.argv[2]))
PY
echo "after applying '$expected' the Search window still searches four slots"
