#!/bin/bash
# Remakes the seed corpora of archive_fuzz and byte_pair_fuzz with the hcarc tool:
#   fuzz/corpus/make_archive_seeds.sh build/tools/hcarc/hcarc
# archive_fuzz gets whole archives, packed and stored; byte_pair_fuzz gets each packed entry's
# stream cut out of them, after the four bytes of its size (the fuzz target's size hint).
set -euo pipefail
hcarc=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

head -c 3000 /dev/zero > "$work/zeros.bin"
printf 'abababababcdcdcdcdabcdabcd%.0s' {1..20} > "$work/pairs.txt"
cp "$data/char01.bmp" "$work/表.bmp"

out="$here/archive_fuzz"
mkdir -p "$out"
"$hcarc" pack "$out/pictures-packed.hca" "$data/map01.bmp" "$data/char01.bmp" > /dev/null
"$hcarc" pack --stored "$out/pictures-stored.hca" "$data/map01.bmp" "$data/char01.bmp" > /dev/null
"$hcarc" pack "$out/cp932-name.hca" "$work/表.bmp" "$work/pairs.txt" > /dev/null
"$hcarc" pack "$out/deep-pairs.hca" "$work/zeros.bin" > /dev/null

python3 - "$out" "$here/byte_pair_fuzz" <<'PY'
import os, struct, sys
src, dst = sys.argv[1], sys.argv[2]
os.makedirs(dst, exist_ok=True)
for name in sorted(os.listdir(src)):
    archive = open(os.path.join(src, name), "rb").read()
    packed, _, count = struct.unpack_from("<I4si", archive, 0)
    if packed != 1:
        continue
    for i in range(count):
        offset, packed_size, size = struct.unpack_from("<III", archive, 256 + 268 * i)
        seed = struct.pack("<I", size) + archive[offset:offset + packed_size]
        open(os.path.join(dst, "%s-%d.bin" % (name[:-4], i)), "wb").write(seed)
PY
