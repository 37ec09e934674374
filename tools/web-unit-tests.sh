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

# Configured every time (quick once done), so a folder made by an older version of this script
# takes the current settings. Exceptions on, as on the desktop: the suites check thrown errors.
# The suites' own link settings for node are in tests/CMakeLists.txt.
cmake --preset web -B "$build" -DIAIDO_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DGTest_DIR="$prefix/lib/cmake/GTest" \
  -DCMAKE_CXX_FLAGS=-fexceptions -DCMAKE_EXE_LINKER_FLAGS=-fexceptions \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$node;--no-experimental-fetch" > "$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }

# Every suite the browser build of the tests defines (the ones that need the desktop backends,
# SDL's window and the headless GL, are left out there: tests/CMakeLists.txt).
suites=$(ninja -C "$build" -t targets all | sed -n 's/^\([a-z_]*_tests\): phony$/\1/p' | grep -v '^cmake_' | sort -u)
[ -n "$suites" ] || { echo "web-unit-tests: no test suites in $build" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target $suites

# Need threads (the audio device thread, worker threads rendering sounds and music, a music
# render still running when it is asked for, a reward paid from the ad service's thread) or fork
# (a killed save): the browser build has neither, and the game leaves them off there. A thread
# that cannot start there throws, or leaves a wait that never ends: a suite that hangs is
# stopped after `suite_seconds` and counted as failed.
skip='AudioSystemThreads.*:SoundBank.WorkerThreads*:SoundBank.BackgroundMusicIsTheSameMusicWhenAskedFor'
skip+=':AudioSceneFixture.MusicBuiltOnARenderStillRunningWaitsForItAndPlaysIt'
skip+=':AdManagerTest.TwoRewardsFromAnotherThreadPayOnceOnTheFixedStep:KillDuringSave.*'
# The background save writer's own thread and a saver killed mid-write need threads and fork too
# (in the page the writer writes inside the save call); a FIFO and a device file, which the read
# limits refuse, cannot be made in the browser's file system.
skip+=':BackgroundWriter.WritesTheLatestSaveOfEachFileInTheOrderOfTheLatestSaves'
skip+=':BackgroundStoreTest.AKilledSaverLeavesAWholeFileNeverAnOlderOne:FileStoreTest.ReadsTakeOnlyRegularFilesWithinTheirLimit'
suite_seconds=${WASM_SUITE_SECONDS:-300}
failed=()
passed=0
for suite in $suites; do
  js="$build/tests/$suite.js"
  [ -f "$js" ] || { failed+=("$suite (not built)"); continue; }
  echo "== $suite"
  if (cd "$build/tests" && timeout "$suite_seconds" "$node" --no-experimental-fetch "$suite.js" --gtest_filter="-$skip" --gtest_brief=1); then
    passed=$((passed + 1))
  else
    rc=$?
    [ "$rc" -eq 124 ] && echo "web-unit-tests: $suite still running after $suite_seconds s: stopped" >&2
    failed+=("$suite")
  fi
done
echo "wasm suites: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
[ ${#failed[@]} -eq 0 ]
