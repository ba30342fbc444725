#!/usr/bin/env python3
"""Makes the game test's sample data: the chip sheet, the character sheet and the map.

    python3 data/make_sample_data.py [OUTPUT_DIR]   (default: the folder of this script)

Everything is drawn from code so the pictures can be remade and checked; the output is
deterministic. The key colour, a dark slate blue (40, 48, 72), fills chip 0's corner, so it
becomes the game's back colour and colour key; a few pixels of the other chips hold it too,
so keying is visible on screen.

pictures.hca holds the two pictures packed into an archive; after changing them, remake it
with the library's tool (a test compares it with the loose pictures):

    build/tools/hcarc/hcarc pack data/pictures.hca data/map01.bmp data/char01.bmp
"""
import os
import struct
import sys

KEY = (40, 48, 72)
CHIP = 16


def write_bmp24(path, width, height, pixel):
    """Writes an uncompressed bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b)."""
    row_size = (width * 3 + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        image += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


def chip_pixel(n, x, y):
    """Pixel (x, y) of chip n, 0 <= x, y < 16."""
    if n == 0:  # open ground: key colour with dark tufts
        return (0, 96, 0) if (x, y) in ((3, 4), (4, 3), (11, 9), (12, 10), (6, 13)) else KEY
    if n == 1:  # grass, with key-coloured holes
        if (x, y) in ((7, 7), (8, 7), (7, 8), (8, 8)):
            return KEY
        return (40, 168, 40) if (x * 7 + y * 3) % 5 else (24, 128, 24)
    if n == 2:  # water with wave lines
        return (200, 230, 255) if (y % 6 == 2 and (x + y) % 8 < 5) else (32, 80, 200)
    if n == 3:  # brick wall; its top-left corner is key-coloured
        if x == 0 and y == 0:
            return KEY
        mortar = y % 8 == 7 or (x + (4 if y // 8 else 0)) % 16 == 0
        return (200, 200, 190) if mortar else (170, 60, 40)
    # n == 4: a tree: round crown on a trunk, key colour around it
    dx, dy = x - 7.5, y - 6
    if dx * dx + dy * dy <= 36:
        return (16, 100, 32) if (x + y) % 3 else (48, 140, 48)
    if 6 <= x <= 9 and y >= 11:
        return (110, 70, 30)
    return KEY


def char_pixel(x, y):
    """Three frames of a small figure, 16 x 16 each, on the key colour."""
    frame, fx = divmod(x, CHIP)
    if (fx - 8) ** 2 + (y - 4) ** 2 <= 6:
        return (250, 210, 170)  # head
    if 7 <= fx <= 9 and 7 <= y <= 11:
        return (40, 60, 220)  # body
    leg = (frame - 1) * 2  # legs swing with the frame
    if 12 <= y <= 15 and fx in (6 + leg // 2, 10 - leg // 2):
        return (60, 40, 20)
    return KEY


def map_cell(x, y, w, h):
    """A walled field with a lake, rows of trees and two crossing open paths."""
    if x in (0, w - 1) or y in (0, h - 1):
        return 3
    if (x - 20) ** 2 // 2 + (y - 15) ** 2 <= 30:
        return 2
    if x == 10 or y == 22:
        return 0
    if (x % 6 == 3 and y % 5 == 2) or (x + y) % 17 == 0:
        return 4
    return 1


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp24(os.path.join(out, "map01.bmp"), 5 * CHIP, CHIP, lambda x, y: chip_pixel(x // CHIP, x % CHIP, y))
    write_bmp24(os.path.join(out, "char01.bmp"), 3 * CHIP, CHIP, char_pixel)
    w, h = 40, 30
    cells = [map_cell(x, y, w, h) for y in range(h) for x in range(w)]
    with open(os.path.join(out, "map01.mpd"), "wb") as f:
        f.write(struct.pack("<HH", w, h) + struct.pack("<%dH" % len(cells), *cells))


if __name__ == "__main__":
    main()
