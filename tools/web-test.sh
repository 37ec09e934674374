#!/usr/bin/env bash
# Builds the browser version, serves it on a free loopback port with the project's server
# (tools/web-serve.py), runs the browser tests in headless Chromium (tests/web) and stops the
# server again, whatever happens.
# usage: tools/web-test.sh [BUILD_DIR]     (default build/web; screenshots go to BUILD_DIR/test-out)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/web}
bash tools/web-build.sh "$build"

if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
log="$build/test-out/http.log"
mkdir -p "$build/test-out"
python3 tools/web-serve.py "$build/site" 127.0.0.1 "$port" --log "$build/test-out/requests.log" > "$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || { echo "web-test: the server did not start:" >&2; cat "$log" >&2; exit 1; }
  sleep 0.1
done

cd tests/web
IAIDO_WEB_URL="http://127.0.0.1:$port/" IAIDO_WEB_OUT="$root/$build/test-out" node --test ./*.test.mjs
