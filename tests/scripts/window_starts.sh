#!/usr/bin/env bash
# Starts of the window program that open no window. --help and --version print and end without
# a display, and fail with the reason when they cannot print; with no display, or one that does not answer, it says so in one line and ends
# with status 1 (not an abort with a core dump); `make run` without a display fails.
# Usage: window_starts.sh OSTRELIC OSTRELIC_CLI SOURCE_DIR
set -euo pipefail
exe=$(realpath "$1")
cli=$(realpath "$2")
source_dir=$3
build_dir=$(cd "$(dirname "$exe")/.." && pwd)  # bin/ of the build
. "$(dirname "$0")/lib/xsession.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A display that no server answers.
dead=99
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

# Runs a command without any display; sets status, out and err.
without_display() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

expect_refusal() {
  local what=$1 reason=$2
  [ "$status" -eq 1 ] || fail "$what: status $status, not 1: $err"
  [ -z "$out" ] || fail "$what printed on stdout: $out"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line: $err"
  grep -qF "ostrelic: no display could be opened ($reason)" <<<"$err" || fail "$what: $err"
  grep -qF "xvfb-run -a ostrelic" <<<"$err" || fail "$what does not say how to run under a virtual display: $err"
}

without_display "$exe"
expect_refusal "no DISPLAY" "DISPLAY is not set"
without_display env DISPLAY=":$dead" "$exe"
expect_refusal "DISPLAY=:$dead" "display :$dead does not answer"
without_display "$exe" -display ":$dead"
expect_refusal "-display :$dead" "display :$dead does not answer"
ls "$work" | grep -q core && fail "a core dump was left"

without_display "$exe" --help
[ "$status" -eq 0 ] && [ -z "$err" ] || fail "--help: status $status: $err"
grep -q '^Usage: ostrelic ' <<<"$out" || fail "--help does not begin with the usage: $out"
grep -qF "xvfb-run -a ostrelic" <<<"$out" || fail "--help does not say how to run without a display"
version=$("$cli" --version | awk '{print $2}')
without_display "$exe" --version
[ "$status" -eq 0 ] && [ "$out" = "ostrelic $version" ] && [ -z "$err" ] || fail "--version: status $status: $out $err"

# Both programs' --help and --version fail with the reason, in one line, when their output
# cannot be written: a full disk, a closed standard output.
for program in "$exe" "$cli"; do
  name=$(basename "$program")
  for option in --help --version; do
    for output in full closed; do
      status=0
      if [ "$output" = full ]; then
        env -u DISPLAY "$program" "$option" >/dev/full 2>"$work/err" || status=$?
      else
        env -u DISPLAY "$program" "$option" >&- 2>"$work/err" || status=$?
      fi
      what="$name $option to a $output output"
      [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
      [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err")"
      grep -q "^$name: cannot write to standard output: [A-Z]" "$work/err" || fail "$what: $(cat "$work/err")"
    done
  done
done

# make run on the build at hand, without building it again.
without_display make --no-print-directory -s -C "$source_dir" -o build run BUILD="$build_dir"
[ "$status" -ne 0 ] || fail "make run without a display ended with status 0"
grep -qF "xvfb-run -a make run" <<<"$out$err" || fail "make run did not say how to run under a virtual display: $out $err"
echo "no display and display :$dead refused in one line with status 1; --help and --version, also to an output that fails; make run fails with status $status"
