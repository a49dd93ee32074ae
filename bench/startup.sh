#!/usr/bin/env bash
# Start-up against the local servers: devserver on a free port, then the client signing in by itself until the
# main window shows: the returning player (server list, enter, login, the 57 start-up requests, the post-start
# chain, the home page), or with "new" a new account (role creation and the prologue's battle before the home
# page). Reports the time from the client's process start to the main window with its peak resident memory
# (VmHWM), and the wall time of the whole client process.
# Run by hand: bench/startup.sh [runs=3] [build=build] [returning|new]
set -euo pipefail
runs=${1:-3}
build=${2:-build}
case "${3:-returning}" in
  returning) export TARVEK_SESSION_ID=veteran-session ;;
  new) export TARVEK_SESSION_ID=dev-session ;;
  *) echo "who signs in: returning or new" >&2; exit 2 ;;
esac
dev="$build/tests/support/devserver"
client="$build/tests/support/startup-client"
[ -x "$dev" ] && [ -x "$client" ] || { echo "build devserver and startup-client first (make build)" >&2; exit 1; }
source "$(dirname "$0")/devserver.sh"
for run in $(seq "$runs"); do
  log=$(mktemp)
  server=""
  trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
  start_devserver "$dev" "$log"
  t0=$(date +%s%N)
  result=$("$client" "$entry" 60 2>/dev/null) || { echo "run $run: $result" >&2; exit 1; }
  t1=$(date +%s%N)
  echo "run $run: $result; the whole client process $(( (t1 - t0) / 1000000 )) ms"
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$log"
  trap - EXIT
done
