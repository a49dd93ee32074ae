#!/usr/bin/env bash
# `make run`: starts the local server world (devserver), waits until its entry server answers, then the client
# against it; the server ends with the client.
set -euo pipefail
build=${1:-build}
server=""
if [ -x "$build/tests/support/devserver" ]; then
  "$build/tests/support/devserver" &
  server=$!
  trap 'kill $server 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/8701) 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || { echo "devserver did not start (is port 8701 taken?)" >&2; exit 1; }
    sleep 0.1
  done
fi
"$build/src/tarvek" "$@"
