#!/usr/bin/env bash
# Installs the Debian packages the library needs, and nothing else:
#   scripts/install-deps.sh run    building the library and running the game test (make run)
#   scripts/install-deps.sh test   all of that, plus what the tests, benchmarks and fuzz
#                                  targets need (make test; the default)
#   scripts/install-deps.sh docs   Doxygen (and CMake, which runs it), for the reference pages (make docs)
# Only packages that are missing are installed; apt-get runs through sudo when not root.
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev
  # windowed presents through memory shared with the X server, synced ones through Present
  libxcb-shm0-dev libxcb-present-dev libxcb-xfixes0-dev
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-dejavu-core
  # PNG pictures (libdeflate inflates the picture data of the common kinds in one call)
  libspng-dev libdeflate-dev
  # the headless `make run`: a virtual X server and its screenshot
  xvfb xauth xdotool imagemagick x11-utils
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # the frame benchmark draws SDL2's side of the text with SDL_ttf
  libsdl2-ttf-dev
  # the picture benchmark loads the same PNG files with SDL_image and writes them with libpng
  libsdl2-image-dev libpng-dev
  # the header test includes glib's and Xlib's headers before ours
  libglib2.0-dev libx11-dev
  clang libclang-rt-14-dev
  # the scaling test sets the desktop's Xft.dpi with xrdb
  x11-xserver-utils
  # the Wayland test runs the game under weston, nested in the virtual X server; SDL's Wayland
  # window surface draws through Mesa's OpenGL
  weston libgl1-mesa-dri libegl-mesa0
  # the documentation test runs Doxygen over the public headers and fails on an undocumented name
  doxygen
)

packages=("${run_packages[@]}")
case "${1:-test}" in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  docs) packages=(doxygen cmake) ;;
  *) echo "usage: $0 [run|test|docs]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
