#!/usr/bin/env bash
# The library as other programs take it: installed into a temporary prefix from the build,
# then a small program built and run three ways: find_package(vorn) with vorn::vorn,
# pkg-config vorn, and add_subdirectory of the sources as a shared build.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1" build="$2"
consumer="$src/tests/package/consumer"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen

fail() { echo "FAIL: $*" >&2; exit 1; }
check_run() {
  local out
  out="$("$1")" || fail "$1 exited with $?"
  echo "$out"
  [[ "$out" == "vorn "*", "*" driver(s), first: "* ]] || fail "unexpected output from $1"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
[ -f "$work/prefix/include/vorn/vorn.h" ] || fail "the umbrella header is not installed"
[ ! -e "$work/prefix/include/vorn/platform/blit/blit_routines.h" ] || fail "an internal header is installed"

echo "== find_package"
cmake -S "$consumer" -B "$work/found" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/found.log" 2>&1 ||
  { cat "$work/found.log"; fail "configure with find_package"; }
cmake --build "$work/found" >>"$work/found.log" 2>&1 || { cat "$work/found.log"; fail "build with find_package"; }
check_run "$work/found/consumer"

echo "== pkg-config"
flags="$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs vorn)" || fail "pkg-config vorn"
echo "$flags"
# shellcheck disable=SC2086  # the flags are words
g++ "$consumer/main.cpp" $flags -o "$work/pc-consumer" || fail "build with pkg-config's flags"
check_run "$work/pc-consumer"

echo "== add_subdirectory, shared libraries"
cmake -S "$consumer" -B "$work/sub" -DVORN_SOURCE_DIR="$src" -DBUILD_SHARED_LIBS=ON >"$work/sub.log" 2>&1 ||
  { cat "$work/sub.log"; fail "configure with add_subdirectory"; }
grep -q "^GTest_DIR\|^benchmark_DIR" "$work/sub/CMakeCache.txt" && fail "a subproject looked for the test libraries"
cmake --build "$work/sub" -j "$(nproc)" >>"$work/sub.log" 2>&1 || { tail -50 "$work/sub.log"; fail "build with add_subdirectory"; }
ls "$work/sub/vorn/display/"libvorn_display.so >/dev/null || fail "no shared display library"
check_run "$work/sub/consumer"
echo "package test passed"
