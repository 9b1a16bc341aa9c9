#!/usr/bin/env bash
# ostrelic-cli optimize under a process limit that forbids every new thread, as an unprivileged
# user gets it from `prlimit --nproc`: the search runs on the calling thread, prints the same
# rows as without the limit, says so in one line naming the file, and exits 0.
# The limit binds only users without the privilege to exceed it, so run as root this runs the
# tool as `nobody`, from a copy in the scratch folder when the build lies in a folder closed to
# other users.
# Usage: cli_no_threads.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
cli=$(realpath "$2")
source_dir=$3
command -v prlimit >/dev/null 2>&1 || { echo "SKIP: prlimit is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/assets/examples/dualband_antenna_ri.s1p" "$source_dir/assets/L_value.txt" \
   "$source_dir/assets/C_value.txt" "$work/"
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null 2>&1 || { echo "SKIP: setpriv is not installed"; exit 77; }
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  chmod 755 "$work"
  chmod 644 "$work"/*
  if ! "${as_user[@]}" test -x "$cli"; then
    cp "$cli" "$work/ostrelic-cli"
    cli=$work/ostrelic-cli
  fi
fi
args=(optimize dualband_antenna_ri.s1p --ladder shunt-c,series-l,any --band1 824:894 --top 3 --threads 4)
(cd "$work" && "${as_user[@]}" "$cli" "${args[@]}" >"$work/free.csv")
status=0
(cd "$work" && "${as_user[@]}" prlimit --nproc=1:1 "$cli" "${args[@]}" >"$work/limited.csv" 2>"$work/limited.err") ||
  status=$?
[ "$status" = 0 ] || { echo "FAIL: exit $status under the limit: $(cat "$work/limited.err")"; exit 1; }
cmp -s "$work/free.csv" "$work/limited.csv" || { echo "FAIL: other rows under the limit"; exit 1; }
expected="ostrelic-cli: searched 'dualband_antenna_ri.s1p' on the calling thread alone: "
[ "$(wc -l <"$work/limited.err")" = 1 ] && grep -q "^$expected" "$work/limited.err" ||
  { echo "FAIL: no one line naming the file: $(cat "$work/limited.err")"; exit 1; }
echo "PASS: the search ran on the calling thread, the same rows, and said so"
