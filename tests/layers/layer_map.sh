#!/usr/bin/env bash
# The library's layer map, checked over the sources: every #include of one of our folders from
# another folder must point downwards along the map below, and at a header that folder publishes
# (cmake/VornPublicHeaders.cmake) or shares by name below. A folder's detail/ headers, and any
# other header it does not install, are its own. Tests, benchmarks and fuzz targets are not checked: they test insides.
# Usage: layer_map.sh SOURCE_ROOT. Prints every offending include as file:line and fails.
set -euo pipefail
root=${1:?usage: layer_map.sh SOURCE_ROOT}
cd "$root"

# The map: what each folder may include besides itself. Lower folders first.
declare -A may_use=(
  [platform]=""
  [framework]="platform"
  [archive]="framework"
  [surfaces]="archive framework platform"
  [display]="surfaces framework platform"
  [input]="framework platform"
  [game]="display surfaces input archive framework platform"
  [tools]="archive framework"
  [examples]="display surfaces input archive framework platform"
)

# Headers a folder does not install but offers the folders above it, with the folders that may
# use them. Everything else a folder does not install (its detail/ headers among them) is its own.
declare -A shared=(
  # One instruction-set scoping and CPU probe for the blitter and the BMP rows.
  [platform/blit/detail/isa.h]="surfaces"
  # The display's information context (screen size and depth without a surface).
  [platform/detail/info_context.h]="surfaces framework"
  # UTF-8 decoding of the device contexts, reused for CP932 text.
  [platform/gdi/detail/utf8.h]="framework"
  # What the display component asks of the window system: its calls, the screen-saver flag and
  # the window scale.
  [framework/window_api.h]="display"
  [framework/system_params.h]="display"
  [framework/window_scale.h]="display"
  # The scale an SDL window is shown at, kept with the window: the window system sets it as it
  # sizes the window and turns mouse positions back into program pixels, the backend presents
  # with it. It needs <SDL.h>, so it is shared by name rather than installed.
  [platform/sdl/window_scale.h]="framework"
  # The archive tool writes names by the rules the reader compares them with.
  [archive/detail/cp932_name.h]="tools"
)

declare -A public=()
for h in $(grep -o '[A-Za-z0-9_/]*\.h' cmake/VornPublicHeaders.cmake); do public[$h]=1; done

offences=0
report() { echo "$1: $2"; offences=$((offences + 1)); }

for folder in "${!may_use[@]}"; do
  [[ -d $folder ]] || continue
  while IFS=: read -r file line text; do
    # "folder/x.h" from the root, or <vorn/folder/x.h> as installed; anything else is not ours.
    header=$(sed -nE 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](vorn/)?([^">]*)[">].*@\2@p' <<<"$text")
    target=${header%%/*}
    [[ -n $header && $header == */* && -v may_use[$target] && $target != "$folder" ]] || continue
    [[ $file == examples/* && $text != *'<vorn/'* ]] && report "$file:$line" "an example spells $header as <vorn/$header>"
    why=""
    if [[ " ${may_use[$folder]} " != *" $target "* ]]; then
      why="$folder/ may not include $target/ (the map allows: ${may_use[$folder]:-nothing})"
    elif [[ -z ${public[$header]:-} ]] && [[ " ${shared[$header]:-} " != *" $folder "* ]]; then
      if [[ $header == */detail/* ]]; then why="$header is internal to $target/ (detail/)"
      else why="$header is internal to $target/ (not installed)"; fi
    fi
    [[ -z $why ]] || report "$file:$line" "$why"
  done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.c' '^[[:space:]]*#[[:space:]]*include' "$folder" || true)
done

for h in "${!shared[@]}"; do
  [[ -f $h ]] || report "${BASH_SOURCE[0]##*/}" "shared header $h does not exist"
done

if ((offences)); then
  echo "$offences include(s) break the layer map"
  exit 1
fi
echo "layer map holds"
