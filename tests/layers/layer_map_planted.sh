#!/usr/bin/env bash
# The layer check finds what it is for: over a copy of the sources with three planted includes
# (upwards, into another folder's detail/, into a header another folder does not install), it
# fails and names each one by file and line, and on the untouched copy it passes.
set -euo pipefail
root=${1:?usage: layer_map_planted.sh SOURCE_ROOT}
check="$root/tests/layers/layer_map.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/cmake"
cp "$root/cmake/VornPublicHeaders.cmake" "$copy/cmake/"
for d in platform framework archive surfaces display input game tools examples; do
  (cd "$root" && find "$d" \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 | xargs -0 cp --parents -t "$copy")
done
bash "$check" "$copy" >/dev/null || { echo "the untouched copy fails the check"; bash "$check" "$copy"; exit 1; }

printf '\n#include "display/vorn.h"\n' >>"$copy/surfaces/vorn_log.cpp"
printf '\n#include "surfaces/detail/bmp_format.h"\n' >>"$copy/display/drivers.cpp"
printf '\n#include "framework/window_api.h"\n' >>"$copy/input/vnidex.cpp"
set +e
out=$(bash "$check" "$copy")
status=$?
set -e
expect=(
  "surfaces/vorn_log.cpp:$(wc -l <"$copy/surfaces/vorn_log.cpp"): surfaces/ may not include display/"
  "display/drivers.cpp:$(wc -l <"$copy/display/drivers.cpp"): surfaces/detail/bmp_format.h is internal to surfaces/ (detail/)"
  "input/vnidex.cpp:$(wc -l <"$copy/input/vnidex.cpp"): framework/window_api.h is internal to framework/ (not installed)"
)
fail=0
((status != 0)) || { echo "the check passed with planted offences"; fail=1; }
for e in "${expect[@]}"; do
  grep -qF "$e" <<<"$out" || { echo "not reported: $e"; fail=1; }
done
((fail == 0)) || { echo "--- the check said:"; echo "$out"; exit 1; }
echo "all three planted includes reported"
