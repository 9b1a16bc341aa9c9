# The two commands of the README: `make run` and `make test`. Everything else is for developers.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?=
DESTDIR    ?=

.PHONY: all deps-build deps-test build build-for-tests run test test-fast test-asan bench fuzz install clean

all: build

# Building and running need less than testing: each target installs only what it needs.
deps-build:
	@bash scripts/install-deps.sh build

deps-test:
	@bash scripts/install-deps.sh test

# Configuring runs every time (it is quick when nothing changed), so that CMAKE_ARGS and newly
# installed packages always take effect in an existing build folder.
build: deps-build
	cmake --preset default -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

build-for-tests: deps-test
	cmake --preset default -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-window.sh $(BUILD)/bin/ostrelic

# The whole suite: the normal build, then the same suite under the sanitizers.
test: test-fast
	@$(MAKE) --no-print-directory test-asan

test-fast: build-for-tests
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 600

test-asan: deps-test
	cmake --preset asan -B $(ASAN_BUILD) $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 900

# Each libFuzzer target for FUZZ_SECONDS (clang build in its own folder).
fuzz:
	@bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DOSTRELIC_FUZZ=ON -DOSTRELIC_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build-for-tests
	$(BUILD)/bench/ostrelic_bench

# PREFIX replaces the prefix the build was configured with (/usr/local unless CMAKE_ARGS named
# another), in an existing build folder too; DESTDIR stages the whole tree under another root.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
