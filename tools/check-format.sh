#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format writes with the tree's
# .clang-format. Fix with: bash tools/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
tool=clang-format-14
command -v "$tool" > /dev/null || { echo "check-format: $tool is missing (see tools/packages-desktop.txt)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$tool" --dry-run --Werror "${files[@]}" 2> "$report"; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning):' "$report" | cut -d: -f1 | sort -u |
    sed 's/^/check-format: not formatted: /' >&2
  echo "check-format: run bash tools/check-format.sh --fix" >&2
  exit 1
fi
echo "check-format: ok"
