#!/usr/bin/env bash
# optimize FILE FILE2 FILE3 searches the three in one window: each value list is opened once,
# however many files are searched.
# Usage: cli_lists_read_once.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
if ! command -v strace >/dev/null 2>&1; then
  echo "SKIP: strace is not installed"
  exit 77
fi
cli=$(realpath "$2")
examples=$3/assets/examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$3/assets/L_value.txt" "$3/assets/C_value.txt" "$work/"
strace -f -qq -e trace=open,openat -o "$work/trace" "$cli" optimize "$examples/dualband_antenna_ri.s1p" \
  "$examples/dualband_antenna_seg.cti" "$examples/dualband_antenna_ma.s1p" --ladder series-l,shunt-c \
  --band1 824:894 --values-dir "$work" --threads 1 >"$work/out" 2>"$work/err" ||
  { [ -s "$work/trace" ] || { echo "SKIP: strace cannot trace here"; exit 77; }; cat "$work/err"; exit 1; }
status=0
for file in "$work/L_value.txt" "$work/C_value.txt"; do
  opened=$(grep -c "\"$file\"" "$work/trace" || true)
  [ "$opened" = 1 ] || { echo "FAIL: $(basename "$file") opened $opened times"; status=1; }
done
[ "$(wc -l <"$work/out")" -gt 1 ] || { echo "FAIL: no rows"; status=1; }
[ $status -eq 0 ] && echo "each value list opened once for three measurements"
exit $status
