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
# The phone audit of the browser build (Lighthouse against make serve-web's server), when it is built.
if [ -f "${WEB_BUILD:-build/web}/site/index.html" ]; then
  echo "== browser: phone audit (tools/web-audit.sh)"
  bash tools/web-audit.sh "${WEB_BUILD:-build/web}" || echo "web-audit: failed"
else
  echo "== browser: phone audit skipped (no ${WEB_BUILD:-build/web}/site: make web)"
fi
