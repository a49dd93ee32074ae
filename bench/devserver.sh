# Sourced by the benchmark scripts: start_devserver DEVSERVER LOG starts the local servers on a free port,
# logging to LOG, and sets server (its pid) and entry (its entry address) once it answers.
start_devserver() {
  "$1" --entry-port 0 >"$2" 2>&1 &
  server=$!
  entry=""
  for _ in $(seq 50); do
    entry=$(sed -n 's/^devserver: entry \([^,]*\),.*/\1/p' "$2")
    [ -n "$entry" ] && break
    sleep 0.1
  done
  [ -n "$entry" ] || { echo "devserver did not start: $(cat "$2")" >&2; exit 1; }
}
