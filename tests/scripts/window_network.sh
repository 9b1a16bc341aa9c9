#!/usr/bin/env bash
# The matching network exported from the real window as a person does it, under a virtual X
# server: the example named on the command line, slot 0 switched on, "Export matching
# network..." of the chart's context menu by its shortcut Ctrl+Shift+E, a name typed into the
# save dialog. The two-port file, and the netlist for a .cir name, are what the tool writes of
# the ladder the window names in them.
# Usage: window_network.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
. "$(dirname "$0")/lib/xsession.sh"
cli=$(realpath "$2")

begin_with_example "$3"
start_window "$1" "$example"
click_at "$window_id" 40 320  # Match(0): slot 0 on, with the first entry of its list

# The entry's shortcut, then the name typed into the dialog.
export_with_keys() {
  local dialog
  xdotool windowfocus --sync "$window_id" 2>/dev/null || true
  xdotool key ctrl+shift+e
  dialog=$(focus_window '^Export matching network$') || fail "Ctrl+Shift+E did not open the export dialog"
  xdotool key ctrl+a
  xdotool type --delay 15 "$1"
  xdotool key Return
  settle
  [ -f "$1" ] || fail "the dialog wrote no $1: $(cat "$work/window.log")"
}

# The file without its first line (which names the program), beside the tool's of the same
# ladder.
same_as_tool() {
  local file=$1 option=$2 ladder
  ladder=$(sed -n 's/^[!*] Ladder (slot 0 at the antenna first): //p' "$file")
  [ -n "$ladder" ] || fail "$file names no ladder"
  (cd "$folder" && "$cli" export "$example" --ladder "$ladder" "$option" "$work/tool.out") ||
    fail "the tool did not export $ladder"
  cmp -s <(tail -n +2 "$file") <(tail -n +2 "$work/tool.out") || fail "$file differs from the tool's $option"
  echo "$ladder"
}

export_with_keys "$work/net.s2p"
ladder=$(same_as_tool "$work/net.s2p" --network)
grep -q '^# GHz S RI R 50$' "$work/net.s2p" || fail "no option line in the two-port file"
[ "$(grep -c '^[0-9]' "$work/net.s2p")" -eq 151 ] || fail "not one line for each of the 151 points"
export_with_keys "$work/net.cir"
same_as_tool "$work/net.cir" --netlist >/dev/null
grep -q '^\.SUBCKT OSTRELIC_MATCH SRC ANT$' "$work/net.cir" || fail "the .cir name did not give a netlist"
echo "Ctrl+Shift+E, Export matching network..., wrote the two-port file and the netlist of $ladder as the tool does"
