# The two commands a newcomer needs: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play test asan bench sound-report fuzz soak web serve-web test-web test-wasm clean

deps:
	@bash tools/deps.sh

build/release/build.ninja: | deps
	cmake --preset release

build/debug/build.ninja: | deps
	cmake --preset debug

play: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	./build/release/app/iaido $(ARGS)

# Every test: the layer and format checks, the native suites (ctest), then the browser build in headless
# Chromium (which installs emscripten and chromium the first time). The format vectors must be
# there (the build's IAIDO_NRBF_VECTORS folder, default ../shared/nrbf-vectors).
test: deps build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS)
	bash tools/check-layers.sh
	bash tools/check-format.sh
	bash tools/check-vectors.sh build/debug
	ctest --preset debug -j $(JOBS)
	@JOBS=$(JOBS) bash tools/web-test.sh $(WEB_BUILD)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release -DIAIDO_BUILD_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	bash tools/run-benchmarks.sh build/release

# The sound report (also part of make bench): the loudness and true peak of a captured three-minute
# battle and of the menu against their goals, and a table of every sound alone. ARGS="--wav DIR
# --png DIR" keeps the captures and draws their waveforms.
sound-report: deps
	cmake --preset release -DIAIDO_BUILD_BENCH=ON
	cmake --build --preset release -j $(JOBS) --target iaido bench_sound
	./build/release/bench/bench_sound $(ARGS)

# The browser version: `make web` builds build/web/site, `make serve-web` serves it (add
# WEB_HOST=0.0.0.0 to reach it from a phone on the same network), `make test-web` runs it in
# headless Chromium; `make test-wasm` runs the test suites compiled with the browser's toolchain.
WEB_BUILD ?= build/web
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8000

web:
	@JOBS=$(JOBS) bash tools/web-build.sh $(WEB_BUILD)

serve-web: web
	@bash tools/web-serve.sh $(WEB_BUILD)/site $(WEB_HOST) $(WEB_PORT)

test-web:
	@JOBS=$(JOBS) bash tools/web-test.sh $(WEB_BUILD)

test-wasm:
	@JOBS=$(JOBS) bash tools/web-unit-tests.sh build/web-tests

# A long fuzzing run of the save-file reader (seconds; default ten minutes).
FUZZ_SECONDS ?= 600
fuzz:
	bash tools/fuzz-nrbf.sh $(FUZZ_SECONDS)

# The long hostile-input campaigns (not part of `make test`): kill-during-save trials, the fuzzer
# in parallel jobs, damaged saves and content through the ASan game, autoplay under ASan. Each
# campaign runs SOAK_SECONDS (default twenty minutes) and prints one line of figures.
SOAK_SECONDS ?= 1200
SOAK_JOBS ?= $(shell echo $$(( $(JOBS) / 4 > 0 ? $(JOBS) / 4 : 1 )))
soak: deps build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS) --target nrbf_fuzz replay_settings_fuzz nrbf_seed_corpus save_extremes
	bash tools/check-vectors.sh build/debug
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target iaido save_kill_soak save_repair
	python3 tools/soak.py $(SOAK_SECONDS) --jobs $(SOAK_JOBS) \
	  --vectors "$$(sed -n 's/^IAIDO_NRBF_VECTORS:[A-Z]*=//p' build/debug/CMakeCache.txt)"

clean:
	rm -rf build
