#!/usr/bin/env bash
# The Search window's slot boxes on the real window, under a virtual X server, by the keyboard:
# `ostrelic FILE`, slot 0 on, Ctrl+Shift+F, Tab to the box of slot 0, Alt+Down: the list that
# drops down has seven entries and none of them is blank (each row of it holds text).
# Usage: window_search_kinds.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/lib/xsession.sh"

start_on_example "$1" "$3"
# From Load File: BAND I's box, then slot 0's.
xdotool key Tab Tab space
settle
xdotool key ctrl+shift+f
search_id=$(focus_window '^Ostrelic Search$') || fail "Ctrl+Shift+F did not open the Search window"
settle
# The first field is "Slots:", the next the box of slot 0.
xdotool key Tab
settle
screenshot closed
xdotool key alt+Down
settle
screenshot open
# The list is what changed on the screen below the box; its bounding box, from the difference.
convert "$work/closed.png" "$work/open.png" -compose difference -composite -threshold 0 -trim "$work/list.png"
box=$(convert "$work/list.png" -format '%w %h %X %Y' info:)
set -- $box
list_w=$1 list_h=$2 list_x=${3#+} list_y=${4#+}
[ "$list_h" -gt 70 ] || fail "no list dropped down ($box)"
convert "$work/open.png" -crop "${list_w}x${list_h}+${list_x}+${list_y}" +repage "$work/list.png"
# Seven rows of equal height (the frame of the list aside): each has more than its background.
blank=0
for row in 0 1 2 3 4 5 6; do
  top=$(( 2 + row * (list_h - 4) / 7 ))
  colours=$(convert "$work/list.png" -crop "$((list_w - 8))x$(( (list_h - 4) / 7 - 2 ))+4+$((top + 1))" +repage \
    -format '%k' info:)
  [ "$colours" -gt 1 ] || blank=$((blank + 1))
done
[ "$blank" -eq 0 ] || fail "$blank of the 7 entries of slot 0's box are blank"
xdotool key Escape
echo "slot 0's box dropped down seven entries, none blank"
