#!/usr/bin/env bash
# Runs every test program once in one process with its tests in shuffled order; lists the programs that fail.
set -uo pipefail
cd "$(dirname "$0")/.."  # the tests' working folder, as under ctest
build=${1:-build}
seed=${SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
failed=()
for t in "$build"/tests/test_*; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  if ! TARVEK_HEADLESS=1 "$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$t.shuffle.log" 2>&1; then
    failed+=("$t")
    tail -30 "$t.shuffle.log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "shuffled run (seed $seed) failed: ${failed[*]}"
  exit 1
fi
echo "shuffled run (seed $seed): every test program passed"
