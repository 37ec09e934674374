#!/usr/bin/env bash
# Builds the browser version into BUILD_DIR/site (default build/web) and prints the sizes a
# phone downloads. Installs the missing Debian packages first (emscripten, chromium, ...).
# usage: tools/web-build.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
bash tools/deps.sh tools/packages-desktop.txt tools/packages-web.txt
# Debian's emscripten finds its JavaScript tools (acorn, ...) only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f "$build/build.ninja" ]; then
  cmake --preset web -B "$build"
fi
cmake --build "$build" -j "$jobs"
site="$build/site"
total=0
for f in index.wasm index.js index.data index.html; do
  [ -f "$site/$f" ] || continue
  raw=$(wc -c < "$site/$f")
  gz=$(gzip -9c "$site/$f" | wc -c)
  total=$((total + gz))
  printf 'web: %-11s %9d bytes, %8d gzipped\n' "$f" "$raw" "$gz"
done
printf 'web: all        %9s        %8d gzipped\n' "" "$total"
echo "web: built $site (serve it with: make serve-web)"
