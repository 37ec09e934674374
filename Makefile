# The two commands a newcomer needs: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: deps play test asan bench fuzz web serve-web clean

deps:
	@bash tools/deps.sh

build/release/build.ninja: | deps
	cmake --preset release

build/debug/build.ninja: | deps
	cmake --preset debug

play: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)
	./build/release/app/iaido $(ARGS)

test: deps build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS)
	bash tools/check-layers.sh
	ctest --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release -DIAIDO_BUILD_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	bash tools/run-benchmarks.sh build/release

clean:
	rm -rf build
