# The two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DVORN_WERROR=ON

.PHONY: all deps build build-asan run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	@bash scripts/run-game.sh $(BUILD)

# Unit and end-to-end tests and the fuzz corpora on the normal build, then all of them again
# under the sanitizers (the end-to-end tests on the sanitizer build's program).
test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The blitter against SDL2's software blitter on the same data; prints a ratio summary.
bench: build
	$(BUILD)/bench/blit_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
