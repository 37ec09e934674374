#!/usr/bin/env bash
# Runs every benchmark program of a build folder and prints its figures, then the performance
# goals one by one, each beside the figure that measures it (or what is missing to measure it).
set -euo pipefail
dir=${1:-build/release}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" 2>&1 | tee -a "$log"
done
# The browser's figures, from the last browser test run (make test-web).
web=${WEB_TIMINGS:-build/web/test-out/web-timings.txt}
if [ -f "$web" ]; then
  echo "== browser (from $web)"
  tee -a "$log" < "$web"
else
  echo "== browser: no figures yet ($web is written by make test-web)"
fi
# The phone audit of the browser build (Lighthouse against make serve-web's server), when it is built.
if [ -f "${WEB_BUILD:-build/web}/site/index.html" ]; then
  echo "== browser: phone audit (tools/web-audit.sh)"
  { bash tools/web-audit.sh "${WEB_BUILD:-build/web}" || echo "web-audit: failed"; } 2>&1 | tee -a "$log"
else
  echo "== browser: phone audit skipped (no ${WEB_BUILD:-build/web}/site: make web)"
fi
# The browser download, from the last browser build (make web).
site=${WEB_SITE:-build/web/site}
if [ -f "$site/index.wasm" ]; then
  total=0
  for f in index.wasm index.js index.data index.html; do
    [ -f "$site/$f" ] && total=$((total + $(gzip -9c "$site/$f" | wc -c)))
  done
  echo "browser download (index.wasm, .js, .data, .html), gzip: $((total / 1024)) KB in all, index.wasm $(($(wc -c < "$site/index.wasm") / 1024)) KB raw" >> "$log"
fi

# goal TEXT, then the first line of the figures matching PATTERN (an extended regular expression).
goal() {
  local line
  line=$(grep -E -m1 -- "$2" "$log" || true)
  printf '  %-58s %s\n' "$1" "${line:-(no figure yet${3:+: $3})}"
}
echo "== goals"
goal "browser, cold cache: first frame <= 300 ms" "^browser, cold cache: navigation to first frame" "make test-web"
goal "browser, cold cache: menu interactive <= 600 ms" "^browser, cold cache: navigation to the menu interactive" \
  "make test-web"
goal "browser: no task over 50 ms after the first frame" "^browser, cold cache: longest task" "make test-web"
goal "desktop: first menu frame <= 200 ms" "desktop.*start to interactive"
goal "headless: start to interactive <= 100 ms" "^headless start to interactive"
goal "nothing synthesised before the first screen shows it" "synthesi[sz]ed before" "the sound benchmarks"
goal "resting memory <= 40 MB" "resting memory"
goal "rendered run: 30,000 frames within 10 % of 600" "rendered harness run, max RSS"
goal "battle frame: mean <= 0.45 ms, p99 <= 0.8 ms" "^rendered +four-enemy frame CPU"
goal "steady battle frames allocate nothing" "^rendered +steady battle frames"
goal "a spawn: <= 20 allocations" "^logic only +a frame that spawns"
goal "scene teardown linear in the components" "^teardown per component"
goal "saves never block a frame" "save.*(frame|main thread)" "the save writer's benchmark"
goal "browser download <= 800 KB gzip" "^browser download" "make web"
