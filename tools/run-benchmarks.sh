#!/usr/bin/env bash
# Runs every benchmark program of a build folder and prints its figures.
set -euo pipefail
dir=${1:-build/release}
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
# The browser's figures, from the last browser test run (make test-web).
web=${WEB_TIMINGS:-build/web/test-out/web-timings.txt}
if [ -f "$web" ]; then
  echo "== browser (from $web)"
  cat "$web"
else
  echo "== browser: no figures yet ($web is written by make test-web)"
fi
