#!/usr/bin/env bash
# The manual pages stay true to the programs: every option and command that ostrelic-cli(1)
# names is one that `ostrelic-cli --help` names, every option of ostrelic(1) one that
# `ostrelic --help` names, and both pages format without a warning where groff is at hand.
# Usage: cli_manual.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
window=$1
cli=$2
docs="$3/docs"

fail() {
  echo "FAIL: $*"
  exit 1
}

# The long options a page names, with roff's escaped hyphens read as hyphens.
page_options() {
  sed 's/\\-/-/g' "$1" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

help_options() {
  "$1" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

check_page() {  # check_page PAGE PROGRAM
  local stale
  stale=$(comm -23 <(page_options "$1") <(help_options "$2"))
  [ -z "$stale" ] || fail "$(basename "$1") names options that $(basename "$2") --help does not: $stale"
}

check_page "$docs/ostrelic-cli.1" "$cli"
check_page "$docs/ostrelic.1" "$window"

# Each command the page describes under COMMANDS is one the tool takes.
commands=$(sed -n '/^\.SH COMMANDS/,/^\.SH /p' "$docs/ostrelic-cli.1" | sed -n '/^\.TP/{n;s/^\.B //p}')
[ -n "$commands" ] || fail "ostrelic-cli.1 describes no command"
# The help is read whole first: grep -q ends at its first match, and a program still writing
# into the pipe then fails, which pipefail would count.
cli_help=$("$cli" --help)
for command in $commands; do
  grep -q "^  ostrelic-cli $command " <<<"$cli_help" || fail "ostrelic-cli.1 describes '$command', which --help does not offer"
done

if command -v groff >/dev/null 2>&1; then
  for page in "$docs/ostrelic.1" "$docs/ostrelic-cli.1"; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page") does not format cleanly: $warnings"
  done
fi
echo "the manual pages name only what the programs offer, and format cleanly"
