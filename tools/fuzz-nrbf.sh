#!/usr/bin/env bash
# Fuzzes the save-file reader (and the save-record layouts behind it) under ASan and UBSan.
#
#   tools/fuzz-nrbf.sh [DURATION_SECONDS] [--fuzzer PATH --seeds PATH] [--build DIR]
#                      [--corpus DIR] [--artifacts DIR] [--vectors DIR] [-- LIBFUZZER_ARGS...]
#
# Without --fuzzer it builds the targets nrbf_fuzz and nrbf_seed_corpus in the build folder
# (default build/debug). The seed corpus is written fresh into a temporary folder from our own
# writer and the stored vectors (--vectors, default ../shared/nrbf-vectors, when present), unless
# --corpus names a folder to keep between long runs. A crash leaves its input in the artifacts folder and fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

duration=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  duration=$1
  shift
fi
build="$root/build/debug"
fuzzer=""
seeds=""
corpus=""
artifacts=""
vectors="$root/../shared/nrbf-vectors"
extra=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --fuzzer) fuzzer=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --artifacts) artifacts=$2; shift 2 ;;
    --vectors) vectors=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

if [[ -z $fuzzer ]]; then
  cmake --build "$build" --target nrbf_fuzz nrbf_seed_corpus
  fuzzer="$build/fuzz/nrbf_reader_fuzzer"
  seeds="$build/fuzz/nrbf_seed_corpus"
fi
[[ -n $artifacts ]] || artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"

work=$(mktemp -d "${TMPDIR:-/tmp}/nrbf-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [[ -z $corpus ]]; then
  corpus="$work/corpus"
fi
mkdir -p "$corpus"
[[ -d $vectors ]] || echo "no format vectors at $vectors: the corpus holds our own saves only" >&2
"$seeds" "$corpus" "$vectors"

echo "fuzzing the save-file reader for ${duration}s"
"$fuzzer" -max_total_time="$duration" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" ${extra[@]+"${extra[@]}"} "$corpus"
