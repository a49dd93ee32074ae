#!/usr/bin/env bash
# Starts the client; with a local development server when one is built.
set -euo pipefail
build=${1:-build}
if [ -x "$build/tests/support/devserver" ]; then
  "$build/tests/support/devserver" &
  server=$!
  trap 'kill $server 2>/dev/null || true' EXIT
fi
"$build/src/tarvek"
