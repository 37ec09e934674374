#!/usr/bin/env bash
# Fails when a content file written by tools/gen-battle-content.py was edited by hand (or the
# generator was changed without running it): the generator is where those files are authored.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/gen-battle-content.py" --out "$out" > /dev/null
status=0
for f in "$out"/*.json; do
  name=$(basename "$f")
  if ! cmp -s "$f" "$root/content/$name"; then
    echo "content/$name differs from what tools/gen-battle-content.py writes; edit the generator and run it" >&2
    status=1
  fi
done
exit $status
