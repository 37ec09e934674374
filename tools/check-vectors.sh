#!/usr/bin/env bash
# Stops `make test` when the build has no format vectors to check the save-file reader against:
# without them the vector tests skip and a green run would have checked nothing against real streams.
#   tools/check-vectors.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: tools/check-vectors.sh BUILD_DIR}
cache="$build/CMakeCache.txt"
if [[ ! -f $cache ]]; then
  echo "check-vectors: $cache is missing (configure the build first)" >&2
  exit 1
fi
dir=$(sed -n 's/^IAIDO_NRBF_VECTORS:[A-Z]*=//p' "$cache")
if [[ -n $dir && $dir != /* ]]; then
  dir="$(sed -n 's/^CMAKE_HOME_DIRECTORY:[A-Z]*=//p' "$cache")/$dir"
fi
if [[ -z $dir || ! -d $dir ]]; then
  echo "check-vectors: no format vectors at '${dir}' (IAIDO_NRBF_VECTORS in $cache)." >&2
  echo "check-vectors: put them there or configure with -DIAIDO_NRBF_VECTORS=DIR." >&2
  exit 1
fi
if ! find "$dir" -type f \( -name '*.nrbf' -o -name '*.hex' \) -print -quit | grep -q .; then
  echo "check-vectors: $dir holds no .nrbf or .hex streams (IAIDO_NRBF_VECTORS in $cache)" >&2
  exit 1
fi
echo "check-vectors: $dir"
