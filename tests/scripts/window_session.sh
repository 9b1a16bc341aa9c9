#!/usr/bin/env bash
# A session made by the tool, opened as `ostrelic NAME.ostrelic` in the real window under a
# virtual X server: the title names it, the chart is the one `render --session` draws, pixel
# for pixel, and a step of a value puts the "*" into the title.
# Usage: window_session.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$1
cli=$(realpath "$2")
source_dir=$3
. "$(dirname "$0")/lib/xsession.sh"

begin_with_example "$source_dir"
session="$work/work.ostrelic"
(cd "$folder" && "$cli" session "$example" --ladder shunt-c=0.3,series-l=4.3 --band1 824:894 --display vswr \
  --out "$session") || fail "the tool did not write the session"
(cd "$folder" && "$cli" render --session "$session" --out "$work/tool.png") || fail "the tool did not draw the session"

exe=$(realpath "$exe")
(cd "$folder" && exec "$exe" "$session" >"$work/window.log" 2>&1) &
window_pid=$!
window_id=$(find_window '^work\.ostrelic - Ostrelic 1\.4\.1$') ||
  fail "no window titled with the session: $(cat "$work/window.log")"
settle
window_geometry "$window_id"
screenshot opened
convert "$work/opened.png" -crop "$(plot_crop)" +repage "$work/opened-plot.png"
differ=$(compare -metric AE "$work/opened-plot.png" "$work/tool.png" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "the window's chart differs from render --session in $differ pixels"

click_at "$window_id" 216 361  # the lower arrow of VScroll1(1)
find_window '^work\.ostrelic\* - Ostrelic 1\.4\.1$' >/dev/null || fail "the title shows no change after a step"
echo "the session opened from the command line as the tool draws it; a step marks the title"

# Ctrl+S saves the change into the session's own file at once: no dialog, the "*" goes, and
# the file now draws as the window does.
xdotool key ctrl+s
find_window '^work\.ostrelic - Ostrelic 1\.4\.1$' >/dev/null || fail "Ctrl+S did not save the session in place"
[ -z "$(xdotool search --onlyvisible --name '^Save Session' 2>/dev/null)" ] || fail "Ctrl+S opened a dialog"
screenshot saved
(cd "$folder" && "$cli" render --session "$session" --out "$work/saved-tool.png") || fail "the tool did not draw the saved session"
convert "$work/saved.png" -crop "$(plot_crop)" +repage "$work/saved-plot.png"
differ=$(compare -metric AE "$work/saved-plot.png" "$work/saved-tool.png" null: 2>&1 || true)
[ "$differ" = "0" ] || fail "after Ctrl+S the window's chart differs from render --session in $differ pixels"
echo "Ctrl+S saved the session in place, with no dialog"
