#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while, one after the other.
# Usage: run-fuzz.sh BUILD_DIR SECONDS_PER_TARGET
# New inputs that reach new code go to BUILD_DIR/fuzz-corpus/<target> (the committed seeds in
# tests/fuzz/corpus stay untouched); crashes go to BUILD_DIR/fuzz-artifacts. Exits non-zero
# when a target fails.
set -euo pipefail
build=$1
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
status=0
summary=()
for exe in "$build"/tests/fuzz/*_fuzz; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe" _fuzz)
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name/"
  mkdir -p "$work" "$artifacts"
  args=(-max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts")
  [ -f "$src/tests/fuzz/$name.dict" ] && args+=(-dict="$src/tests/fuzz/$name.dict")
  # Value lists reach their limits (101 entries, then a second list) only in long inputs, which
  # libFuzzer's slowly growing length would not try within a run.
  [ "$name" = valuelist ] && args+=(-len_control=0)
  echo "== fuzzing $name for ${seconds}s"
  log="$build/fuzz-$name.log"
  seeds=("$src/tests/fuzz/corpus/$name")
  # The real files bundled with the tests seed the import too.
  [ "$name" = import ] && seeds+=("$src/tests/data/real")
  if ASAN_OPTIONS=detect_leaks=0 "$exe" "${args[@]}" "$work" "${seeds[@]}" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    tail -40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  summary+=("$name: ${runs:-?} executions, $result")
done
printf '%s\n' "${summary[@]}"
exit $status
