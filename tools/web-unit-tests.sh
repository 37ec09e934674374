#!/usr/bin/env bash
# Runs the engine, game and save-format test suites compiled to WebAssembly (emscripten's clang
# and libc++) under node: the quick way to find code that g++ accepts and the browser build does
# not, or that behaves differently there. Tests that need threads or processes, which the
# browser build has none of, are left out.
# usage: tools/web-unit-tests.sh [BUILD_DIR]     (default build/web-tests)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/web-tests}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
bash tools/deps.sh tools/packages-desktop.txt tools/packages-web.txt
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
node=$(command -v node)

# GoogleTest from Debian's sources, built once for wasm.
gtest="$build/googletest"
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  emcmake cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$(pwd)/$gtest/install" -Dgtest_disable_pthreads=ON > "$build.gtest.log" 2>&1 ||
    { cat "$build.gtest.log" >&2; exit 1; }
  cmake --build "$gtest" -j "$jobs" >> "$build.gtest.log" 2>&1 && cmake --install "$gtest" >> "$build.gtest.log" 2>&1 ||
    { cat "$build.gtest.log" >&2; exit 1; }
fi
prefix="$(pwd)/$gtest/install"

if [ ! -f "$build/build.ninja" ]; then
  # Exceptions on, as on the desktop: the suites check thrown errors.
  cmake --preset web -B "$build" -DIAIDO_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DGTest_DIR="$prefix/lib/cmake/GTest" \
    -DCMAKE_CXX_FLAGS=-fexceptions \
    "-DCMAKE_EXE_LINKER_FLAGS=-fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch"
fi

# The backend and app suites drive SDL and the headless GL path: desktop only.
suites=$(ninja -C "$build" -t targets all | sed -n 's/^\(\(engine_[a-z]*\|game\|nrbf\)_tests\): .*/\1/p' | sort -u)
cmake --build "$build" -j "$jobs" --target $suites

# Need threads (the audio device thread, worker threads rendering sounds) or fork (a killed
# save): the browser build has neither, and the game leaves them off there.
skip='AudioSystemThreads.*:SoundBank.WorkerThreads*:KillDuringSave.*'
failed=()
passed=0
for suite in $suites; do
  js="$build/tests/$suite.js"
  [ -f "$js" ] || continue
  echo "== $suite"
  if (cd "$build/tests" && "$node" --no-experimental-fetch "$suite.js" --gtest_filter="-$skip" --gtest_brief=1); then
    passed=$((passed + 1))
  else
    failed+=("$suite")
  fi
done
echo "wasm suites: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
[ ${#failed[@]} -eq 0 ]
