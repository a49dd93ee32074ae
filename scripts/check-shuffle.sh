#!/usr/bin/env bash
# Runs every test program once in one process with its tests in shuffled order, the programs side by side;
# lists the programs that fail.
set -uo pipefail
cd "$(dirname "$0")/.."  # the tests' working folder, as under ctest
build=${1:-build}
seed=${SHUFFLE_SEED:-$(( $(date +%s) % 99999 + 1 ))}
jobs=${JOBS:-$(nproc)}
export seed
run_one() {
  local t=$1
  if TARVEK_HEADLESS=1 "$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$t.shuffle.log" 2>&1; then
    return 0
  fi
  echo "$t" >>"$t.shuffle.failed"
  return 1
}
export -f run_one
rm -f "$build"/tests/test_*.shuffle.failed
find "$build"/tests -maxdepth 1 -name 'test_*' -type f -perm -u+x | sort | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
failed=()
for f in "$build"/tests/test_*.shuffle.failed; do
  [ -f "$f" ] || continue
  t=${f%.shuffle.failed}
  failed+=("$t")
  tail -30 "$t.shuffle.log"
  rm -f "$f"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "shuffled run (seed $seed) failed: ${failed[*]}"
  exit 1
fi
echo "shuffled run (seed $seed): every test program passed"
