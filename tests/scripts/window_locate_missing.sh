#!/usr/bin/env bash
# A session whose added measurement has gone, opened in the real window under a virtual X
# server and answered by the keyboard: the window opens with a warning that offers to locate the
# file, Return takes the offer, the path typed into the open-file dialog brings the
# measurement back, and Ctrl+S writes it into the session with the label it had.
# Usage: window_locate_missing.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/lib/xsession.sh"

need_tools python3
begin_with_example "$3"
exe=$(realpath "$1")
cli=$(realpath "$2")
session="$work/work.ostrelic"
(cd "$folder" && "$cli" session "$example" --out "$session") || fail "the tool did not write the session"
mkdir -p "$work/moved"
cp "$example" "$work/moved/spare.s1p"
# The session names an added measurement beside it that is not there.
python3 - "$session" <<'PY' || fail "could not add the measurement to the session"
import json, sys
with open(sys.argv[1]) as f:
    root = json.load(f)
root["measurements"] = [{"path": "gone.s1p", "label": "spare", "on": True}]
with open(sys.argv[1], "w") as f:
    json.dump(root, f)
PY

(cd "$folder" && exec "$exe" "$session" >"$work/window.log" 2>&1) &
window_pid=$!
box=$(focus_window '^Ostrelic$') || fail "no warning offered to locate the missing measurement: $(cat "$work/window.log")"
settle
# Yes is the default button; the offer opens the file dialog.
xdotool key Return
accept_open_dialog "$work/moved/spare.s1p"
window_id=$(find_window '^work\.ostrelic\* - Ostrelic 1\.4\.1$') ||
  fail "the located measurement did not mark the session changed: $(cat "$work/window.log")"
xdotool windowfocus --sync "$window_id" 2>/dev/null || true
settle
xdotool key ctrl+s
find_window '^work\.ostrelic - Ostrelic 1\.4\.1$' >/dev/null || fail "Ctrl+S did not save the session"
python3 - "$session" "$work/moved/spare.s1p" <<'PY' || fail "the saved session lacks the located measurement"
import json, os, sys
root = json.load(open(sys.argv[1]))
added = root.get("measurements", [])
ok = (len(added) == 1 and added[0].get("label") == "spare" and added[0].get("on") is True
      and os.path.realpath(os.path.join(os.path.dirname(sys.argv[1]), added[0]["path"])) == os.path.realpath(sys.argv[2]))
if not ok:
    sys.exit("measurements: %r" % added)
PY
echo "the missing measurement was located by the keyboard and saved back with its label"
