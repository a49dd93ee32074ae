#!/usr/bin/env bash
# The home page idle in a real window, as a player leaves it after signing in: Xvfb, devserver on a free port,
# then the client signing in by itself (a new account, as `make run` gives) and leaving the page alone for N
# seconds (clouds, birds and the notice bar moving). Reports the CPU share of one core (all the client's
# threads) and its resident memory, once for each way of presenting: the path the client picks by itself and
# the GL renderer (on a machine without a GPU that is the driver's software rasteriser).
# Run by hand: bench/idle_client.sh [seconds=20] [build=build]
set -euo pipefail
seconds=${1:-20}
build=${2:-build}
dev="$build/tests/support/devserver"
client="$build/tests/support/startup-client"
[ -x "$dev" ] && [ -x "$client" ] || { echo "build devserver and startup-client first (make build)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

display=""
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
log=$(mktemp)
Xvfb "$display" -screen 0 800x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$log"
}
trap cleanup EXIT
sleep 1

source "$(dirname "$0")/devserver.sh"
start_devserver "$dev" "$log"

for present in "" renderer; do
  out=$(DISPLAY="$display" TARVEK_PRESENT="$present" env -u TARVEK_HEADLESS "$client" "$entry" 60 --window \
    --idle "$seconds" 2>/dev/null) || { echo "the client failed: $out" >&2; exit 1; }
  echo "$out" | grep "home page idle" || { echo "no idle measurement: $out" >&2; exit 1; }
done
