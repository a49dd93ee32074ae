#!/usr/bin/env bash
# Runs the client in a window under Xvfb for N seconds and reports the CPU share and resident memory it used
# while sitting idle. Run by hand: bench/idle_client.sh [seconds=20] [build=build]
set -euo pipefail
seconds=${1:-20}
build=${2:-build}
exe="$build/src/tarvek"
[ -x "$exe" ] || { echo "no client at $exe (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

display=""
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 800x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
client=""
cleanup() {
  [ -n "$client" ] && kill "$client" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

DISPLAY="$display" env -u TARVEK_HEADLESS "$exe" >/dev/null 2>&1 &
client=$!
# Start-up (fonts, packages, first frames) is not idle time.
sleep 3
kill -0 "$client" 2>/dev/null || { echo "the client exited during start-up" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$client/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s.%N)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$client/status")
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" -v rss="$rss" \
  'BEGIN { printf "idle %.1f s: cpu %.1f%% of one core, resident %.1f MB\n", b - a, 100 * t / hz / (b - a), rss / 1024 }'
