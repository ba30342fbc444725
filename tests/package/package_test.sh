#!/usr/bin/env bash
# The library as other programs take it: installed into a temporary prefix from the build,
# every installed header compiled on its own with only the prefix on the include path, a small
# program (which also includes Xlib before and after the library) built and run three ways:
# find_package(vorn) with vorn::vorn and pkg-config vorn, both with a later standard than
# C++20, and add_subdirectory of the sources as a shared build; then every example built from
# its own folder against the installed package, with find_package and with pkg-config.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1" build="$2"
consumer="$src/tests/package/consumer"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen
jobs="$(nproc)"

fail() { echo "FAIL: $*" >&2; exit 1; }
check_run() {
  local out
  out="$("$1")" || fail "$1 exited with $?"
  echo "$out"
  [[ "$out" == "vorn "*", "*" driver(s), first: "* ]] || fail "unexpected output from $1"
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
[ -f "$work/prefix/include/vorn/vorn.h" ] || fail "the umbrella header is not installed"
[ ! -e "$work/prefix/include/vorn/platform/blit/detail/blit_routines.h" ] || fail "an internal header is installed"

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
flags="$(pkg-config --cflags --libs vorn)" || fail "pkg-config vorn"
echo "pkg-config: $flags"
[[ " $flags " != *" -std="* ]] || fail "pkg-config's flags choose the language standard"
[[ " $flags " != *"/include/vorn "* ]] || fail "pkg-config puts the library's own folder on the include path"

echo "== every installed header on its own, with only the prefix's include folder"
cflags="$(pkg-config --cflags vorn)"
(cd "$work/prefix/include" && find vorn -name '*.h' | sort) >"$work/headers"
grep -qx vorn/display/vorn.h "$work/headers" || fail "the display's header is not installed"
# shellcheck disable=SC2016  # $0 and $cflags are the inner shell's
xargs -P "$jobs" -I{} bash -c 'echo "#include <$0>" | g++ -std=c++20 -fsyntax-only -x c++ - $1 2>&1 ||
  { echo "FAILED: <$0>"; exit 255; }' {} "$cflags" <"$work/headers" >"$work/headers.log" ||
  { cat "$work/headers.log"; fail "an installed header does not compile on its own"; }

echo "== find_package, C++23"
cmake -S "$consumer" -B "$work/found" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_STANDARD=23 \
  -DCMAKE_CXX_FLAGS=-DVORN_EXPECT_LATER_STANDARD >"$work/found.log" 2>&1 ||
  { cat "$work/found.log"; fail "configure with find_package"; }
cmake --build "$work/found" -j "$jobs" >>"$work/found.log" 2>&1 || { cat "$work/found.log"; fail "build with find_package"; }
check_run "$work/found/consumer"

echo "== pkg-config, -std=c++23"
# shellcheck disable=SC2086  # the flags are words
g++ -std=c++23 -DVORN_EXPECT_LATER_STANDARD "$consumer"/*.cpp $flags -o "$work/pc-consumer" ||
  fail "build with pkg-config's flags"
check_run "$work/pc-consumer"

echo "== add_subdirectory, shared libraries"
cmake -S "$consumer" -B "$work/sub" -DVORN_SOURCE_DIR="$src" -DBUILD_SHARED_LIBS=ON >"$work/sub.log" 2>&1 ||
  { cat "$work/sub.log"; fail "configure with add_subdirectory"; }
grep -q "^GTest_DIR\|^benchmark_DIR" "$work/sub/CMakeCache.txt" && fail "a subproject looked for the test libraries"
cmake --build "$work/sub" -j "$jobs" >>"$work/sub.log" 2>&1 || { tail -50 "$work/sub.log"; fail "build with add_subdirectory"; }
ls "$work/sub/vorn/display/"libvorn_display.so >/dev/null || fail "no shared display library"
check_run "$work/sub/consumer"

# Each example as a user copies it: its folder alone, against the installed package. All are
# tried before the test fails, so that the message names every one that does not build.
broken=()
for dir in "$src"/examples/*/; do
  name="$(basename "$dir")"
  [ -f "$dir/CMakeLists.txt" ] || continue
  echo "== example $name: find_package, pkg-config"
  log="$work/example-$name.log"
  if ! { cmake -S "$dir" -B "$work/example-$name" -DCMAKE_PREFIX_PATH="$work/prefix" &&
         cmake --build "$work/example-$name" -j "$jobs"; } >"$log" 2>&1; then
    tail -30 "$log"; broken+=("$name (find_package)")
  fi
  # shellcheck disable=SC2086  # the flags are words
  if ! g++ -std=c++20 "$dir"/*.cpp $flags -o "$work/pc-$name" >"$log" 2>&1; then
    tail -30 "$log"; broken+=("$name (pkg-config)")
  fi
done
[ ${#broken[@]} -eq 0 ] || fail "examples that do not build against the installed package: ${broken[*]}"
echo "package test passed"
