# The two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?= -DVORN_WERROR=ON

.PHONY: all deps deps-run build build-run build-asan run test bench docs clean

all: build

deps:
	@bash scripts/install-deps.sh test

deps-run:
	@bash scripts/install-deps.sh run

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_BUILD_TESTS=ON -DVORN_BUILD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Running needs neither the test nor the benchmark libraries. Everything else is built: what
# `cmake --install` copies, the examples and the hcarc tool the README points at.
build-run: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build-run
	@bash scripts/run-game.sh $(BUILD)

# Unit and end-to-end tests and the fuzz corpora on the normal build, then all of them again
# under the sanitizers (the end-to-end tests on the sanitizer build's program).
test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The blitter and alpha blending, then the game's frame (still, scrolling, paced), a sprite scene,
# bitmap loading and a blit call through the public API, then picture loading (PNG and BMP),
# each against SDL2 (and SDL_image) on the same pixels, each printing a ratio summary; archive
# decoding; frame pacing with vsync and the running game's share of a core under a private X
# server.
bench: build
	$(BUILD)/bench/blit_bench
	$(BUILD)/bench/alpha_bench
	# The SDL2 side draws on software surfaces: its video driver needs no display.
	SDL_VIDEODRIVER=offscreen $(BUILD)/bench/frame_bench
	SDL_VIDEODRIVER=offscreen $(BUILD)/bench/picture_bench
	$(BUILD)/bench/archive_bench
	bash bench/vsync_pacing.sh $(BUILD)
	bash bench/game_cpu.sh $(BUILD)

# Reference pages of the public headers, in $(BUILD)/docs/html.
# Every public name must be documented: a warning fails the target.
docs:
	@bash scripts/install-deps.sh docs
	cmake -DOUT=$(BUILD)/docs -DSTRICT=ON -P cmake/VornDocs.cmake

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
