#!/usr/bin/env bash
# Only backends/ may include platform headers; the engine knows nothing of the game;
# nrbf/ knows neither the engine nor the game.
set -euo pipefail
cd "$(dirname "$0")/.."
fail=0
platform='#\s*include\s*[<"](SDL|GL|GLES|GLES2|GLES3|EGL|KHR|emscripten|AL)[/._]'
if grep -rnE "$platform" engine game nrbf app --include='*.h' --include='*.cpp' 2>/dev/null | grep -v '^app/'; then
  echo "check-layers: platform headers outside backends/" >&2; fail=1
fi
if grep -rnE '#\s*include\s*"game/' engine nrbf backends --include='*.h' --include='*.cpp' 2>/dev/null; then
  echo "check-layers: engine, nrbf or backends include game headers" >&2; fail=1
fi
if grep -rnE '#\s*include\s*"(engine|backends)/' nrbf --include='*.h' --include='*.cpp' 2>/dev/null; then
  echo "check-layers: nrbf includes engine or backend headers" >&2; fail=1
fi
[ $fail -eq 0 ] && echo "check-layers: ok"
exit $fail
