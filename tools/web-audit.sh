#!/usr/bin/env bash
# The phone audit of the browser build: Lighthouse (mobile, simulated throttling) against the
# page as `make serve-web` serves it (tools/web-serve.py: precompressed files, cache headers),
# in headless Chromium. Prints each category's score beside its goal, and the figures behind
# performance. Not a test: it takes about a minute. Lighthouse is installed from npm into
# BUILD_DIR/lighthouse the first time.
# usage: tools/web-audit.sh [BUILD_DIR]     (default build/web; the report goes to BUILD_DIR/lighthouse)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/web}
lighthouse_version=12.2.3
tools_dir="$build/lighthouse"
site="$build/site"
[ -f "$site/index.html" ] || { echo "web-audit: no build in $site (run: make web)" >&2; exit 1; }
if [ ! -x "$tools_dir/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tools_dir"
  npm install --prefix "$tools_dir" --no-audit --no-fund --save-exact "lighthouse@$lighthouse_version" > "$tools_dir/install.log" 2>&1 ||
    { echo "web-audit: could not install Lighthouse (see $tools_dir/install.log)" >&2; exit 1; }
fi
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || { echo "web-audit: no chromium on PATH" >&2; exit 1; }

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 tools/web-serve.py "$site" 127.0.0.1 "$port" > "$tools_dir/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

flags="--headless=new --no-first-run --disable-background-networking --use-angle=swiftshader --enable-unsafe-swiftshader"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
report="$tools_dir/report.json"
CHROME_PATH="$chromium" "$tools_dir/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
  --quiet --output=json --output-path="$report" --form-factor=mobile --throttling-method=simulate \
  --only-categories=performance,accessibility,best-practices --chrome-flags="$flags" > "$tools_dir/run.log" 2>&1 ||
  { echo "web-audit: Lighthouse failed (see $tools_dir/run.log)" >&2; exit 1; }
node - "$report" <<'JS'
const r = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));
const goals = {performance: 90, accessibility: 95, 'best-practices': 100};
for (const [id, goal] of Object.entries(goals)) {
  const score = Math.round(100 * r.categories[id].score);
  console.log(`lighthouse ${id.padEnd(15)} ${String(score).padStart(3)}   goal >= ${goal}${score >= goal ? '' : '   (below the goal)'}`);
}
const a = r.audits;
const ms = (id) => `${Math.round(a[id].numericValue)} ms`;
console.log(`lighthouse first contentful paint ${ms('first-contentful-paint')}, largest ${ms('largest-contentful-paint')}, ` +
            `speed index ${ms('speed-index')}, total blocking time ${ms('total-blocking-time')}`);
const failed = Object.values(a).filter((x) => x.score !== null && x.score < 0.9 && x.scoreDisplayMode !== 'informative' &&
                                              x.scoreDisplayMode !== 'manual' && x.scoreDisplayMode !== 'notApplicable');
console.log('lighthouse audits below 0.9: ' + (failed.map((x) => `${x.id} (${x.displayValue || x.score})`).join(', ') || 'none'));
JS
