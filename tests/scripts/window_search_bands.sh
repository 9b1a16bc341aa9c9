#!/usr/bin/env bash
# The Search window's bands on the real window, under a virtual X server, by the keyboard alone:
# `ostrelic FILE`, BAND I and two slots on, Ctrl+Shift+F, Alt+N (two neighbours of one kind
# allowed), Alt+B (the bands), a target for BAND I, Alt+A ("Add band") and a band of its own with its
# edges and target typed into the table, Alt+S (the search), Enter (the rank-1 row, applied),
# Ctrl+Shift+C: the clipboard holds the tool's rank-1 ladder for the same bands and targets,
# which ranks by their margin, and the results show a margin column.
# Usage: window_search_bands.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/lib/xsession.sh"

need_tools xclip
start_on_example "$1" "$3"
cli=$(realpath "$2")
# From Load File: BAND I, then slots 0 and 1 (series L, as start-up leaves them).
xdotool key Tab space
settle 0.5
xdotool key Tab space Tab space
settle
xdotool key ctrl+shift+f
search_id=$(focus_window '^Ostrelic Search$') || fail "Ctrl+Shift+F did not open the Search window"
settle
xdotool key alt+n alt+b
settle 0.5
# From the page's tab into the table, to BAND I's target; typing edits the cell, Enter takes it.
xdotool key Tab Right Right Right
xdotool type --delay 50 "3"
xdotool key Return
settle 0.5
# "Add band" (Alt+A) puts the focus on the new row's low edge; Tab moves on to its high edge
# and target.
xdotool key alt+a
settle 0.5
xdotool type --delay 50 "1850"
xdotool key Tab
xdotool type --delay 50 "1990"
xdotool key Tab
xdotool type --delay 50 "3"
xdotool key Return
settle 0.5
xdotool key alt+s
settle 3
# End scrolls the rank-1 row to its last columns, the margin among them, for the screenshot.
xdotool key End
settle 0.5
window_shot results "$search_id"
xdotool key Home Return
settle
xdotool key ctrl+shift+c
settle
copied=$(xclip -o -selection clipboard 2>/dev/null || true)
out=$(cd "$folder" && "$cli" optimize "$example" --ladder series-l,series-l --reducible --band 824:894@3 \
  --band 1850:1990@3 --top 1)
header=$(sed -n '1p' <<<"$out")
expected=$(sed -n '2p' <<<"$out" | cut -d'"' -f2)
[[ ",$header," == *",margin,"* ]] || fail "the tool's rows have no margin: $header"
[ -n "$expected" ] || fail "the tool found no ladder"
[ "$copied" = "$expected" ] || fail "the clipboard holds '$copied', the tool's rank-1 ladder by the margin is '$expected'"
echo "bands typed by keyboard: the search ranked by the margin as the tool does ('$copied')"
