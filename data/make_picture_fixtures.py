#!/usr/bin/env python3
"""Makes the picture fixtures of the loader's tests: one file of every BMP and PNG kind the
loader reads, each with the picture it must give.

    python3 data/make_picture_fixtures.py [OUTPUT_DIR]   (default: tests/surfaces/pictures)

For each NAME.bmp or NAME.png the script writes NAME.rgba: the width and height as two 32-bit
little-endian numbers, then the picture's pixels top row first, four bytes each (red, green,
blue, alpha; alpha 255 where the file has none). The output is deterministic.
"""
import os
import struct
import sys
import zlib

W, H = 13, 7  # odd sizes, so rows need padding and sub-byte rows end inside a byte


def colour(x, y):
    return ((x * 19 + y * 7) * 5) & 0xFF, (x * 40 + 3) & 0xFF, (y * 36 + x) & 0xFF


PALETTE = [((i * 37) & 0xFF, (i * 91 + 20) & 0xFF, (255 - i * 13) & 0xFF) for i in range(256)]


def index(x, y, bits):
    return (x * 3 + y * 5) % (1 << bits)


def write(out, name, data, width, height, rgba):
    with open(os.path.join(out, name), 'wb') as f:
        f.write(data)
    with open(os.path.join(out, os.path.splitext(name)[0] + '.rgba'), 'wb') as f:
        f.write(struct.pack('<II', width, height))
        for y in range(height):
            for x in range(width):
                f.write(bytes(rgba(x, y)))


# --- BMP ---------------------------------------------------------------------------------


def pad4(row):
    return row + b'\0' * (-len(row) % 4)


def pack_bits(values, bits):
    out, acc, n = bytearray(), 0, 0
    for v in values:
        acc = (acc << bits) | v
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def bmp(info, table, pixels, bits_per_row=None):
    off = 14 + len(info) + len(table)
    return b'BM' + struct.pack('<IHHI', off + len(pixels), 0, 0, off) + info + table + pixels


def info40(width, height, bits, compression=0, clr_used=0, size=40, extra=b''):
    head = struct.pack('<IiiHHIIiiII', size, width, height, 1, bits, compression, 0, 2835, 2835, clr_used, 0)
    return head + extra + b'\0' * (size - 40 - len(extra))


def table(entries, n, size=4):
    return b''.join(bytes((b, g, r)) + (b'\0' if size == 4 else b'') for r, g, b in entries[:n])


def rows(height, top_down, row):
    order = range(height) if top_down else range(height - 1, -1, -1)
    return b''.join(pad4(row(y)) for y in order)


def bgr_row(y):
    return b''.join(bytes(reversed(colour(x, y))) for x in range(W))


def opaque(x, y):
    return colour(x, y) + (255,)


def indexed(bits, entries=None):
    entries = entries or PALETTE
    return lambda x, y: entries[index(x, y, bits)] + (255,)


def alpha_of(x, y):
    return (x * 20 + y * 30) & 0xFF


def argb(x, y):
    return colour(x, y) + (alpha_of(x, y),)


def make_bmps(out):
    # Uncompressed, 40-byte header: the form every version has loaded.
    write(out, 'bmp24_bottom_up.bmp', bmp(info40(W, H, 24), b'', rows(H, False, bgr_row)), W, H, opaque)
    write(out, 'bmp24_top_down.bmp', bmp(info40(W, -H, 24), b'', rows(H, True, bgr_row)), W, H, opaque)
    # An 8-bit picture with 16 colours in its table; a V5 header puts the table after 124 bytes.
    row8 = lambda y: bytes(index(x, y, 4) for x in range(W))
    write(out, 'bmp8_16_colours.bmp', bmp(info40(W, H, 8, clr_used=16), table(PALETTE, 16), rows(H, False, row8)),
          W, H, indexed(4))
    row8full = lambda y: bytes(index(x, y, 8) for x in range(W))
    write(out, 'bmp8_v5_header.bmp', bmp(info40(W, H, 8, size=124), table(PALETTE, 256), rows(H, False, row8full)),
          W, H, indexed(8))
    # Sub-byte indices through their palettes.
    for bits in (1, 2, 4):
        row = lambda y, bits=bits: pack_bits([index(x, y, bits) for x in range(W)], bits)
        write(out, 'bmp%d_bit.bmp' % bits, bmp(info40(W, H, bits), table(PALETTE, 1 << bits), rows(H, False, row)),
              W, H, indexed(bits))
    # The 12-byte header: 24 bits, and 4 bits with a table of three-byte entries.
    core = lambda bits: struct.pack('<IHHHH', 12, W, H, 1, bits)
    write(out, 'bmp24_core_header.bmp', bmp(core(24), b'', rows(H, False, bgr_row)), W, H, opaque)
    row4 = lambda y: pack_bits([index(x, y, 4) for x in range(W)], 4)
    write(out, 'bmp4_core_header.bmp', bmp(core(4), table(PALETTE, 16, 3), rows(H, False, row4)), W, H, indexed(4))

    # Bit fields: 5-6-5 after a 40-byte header, 1-5-5-5 and 8-8-8-8 with alpha in V5 headers,
    # 8-8-8 without alpha in a V4 header and an R G B A byte order.
    def fields(width_bits, masks, value):
        def row(y):
            return b''.join(struct.pack('<H' if width_bits == 16 else '<I', value(x, y)) for x in range(W))
        return row

    def widen(v, bits):  # a channel of `bits` bits widened by repeating its top bits
        out, built = 0, 0
        while built < 8:
            out, built = (out << bits) | v, built + bits
        return (out >> (built - 8)) & 0xFF

    def five(x, y, shift):
        r, g, b = colour(x, y)
        return r >> shift, g >> shift, b >> shift

    def v565(x, y):
        r, g, b = colour(x, y)
        return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
    masks565 = struct.pack('<III', 0xF800, 0x07E0, 0x001F)
    write(out, 'bmp16_565_bitfields.bmp',
          bmp(info40(W, H, 16, 3) + masks565, b'', rows(H, False, fields(16, None, v565))), W, H,
          lambda x, y: (widen(colour(x, y)[0] >> 3, 5), widen(colour(x, y)[1] >> 2, 6), widen(colour(x, y)[2] >> 3, 5), 255))

    def v1555(x, y):
        r, g, b = five(x, y, 3)
        return (1 if (x + y) % 3 else 0) << 15 | r << 10 | g << 5 | b
    v5 = lambda w, h, bits, m: info40(w, h, bits, 3, size=124, extra=struct.pack('<IIII', *m))
    write(out, 'bmp16_1555_v5.bmp', bmp(v5(W, H, 16, (0x7C00, 0x03E0, 0x001F, 0x8000)), b'',
                                          rows(H, False, fields(16, None, v1555))), W, H,
          lambda x, y: tuple(widen(c, 5) for c in five(x, y, 3)) + (255 if (x + y) % 3 else 0,))

    def vargb(x, y):
        r, g, b = colour(x, y)
        return alpha_of(x, y) << 24 | r << 16 | g << 8 | b
    write(out, 'bmp32_v5_alpha.bmp', bmp(v5(W, -H, 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000)), b'',
                                           rows(H, True, fields(32, None, vargb))), W, H, argb)

    def vrgba(x, y):
        r, g, b = colour(x, y)
        return r << 24 | g << 16 | b << 8 | alpha_of(x, y)
    write(out, 'bmp32_rgba_order_alphabitfields.bmp',
          bmp(info40(W, H, 32, 6) + struct.pack('<IIII', 0xFF000000, 0xFF0000, 0xFF00, 0xFF), b'',
              rows(H, False, fields(32, None, vrgba))), W, H, argb)
    v4 = info40(W, H, 32, 3, size=108, extra=struct.pack('<IIII', 0xFF0000, 0xFF00, 0xFF, 0))
    write(out, 'bmp32_v4_no_alpha.bmp', bmp(v4, b'', rows(H, False, fields(32, None, vargb))), W, H, opaque)

    # Run-length encoding with every escape: runs, stored runs of odd and even length (padded
    # to a word), an end of line before the row ends, a delta, and the end of the picture
    # before the top row. Skipped pixels are index 0.
    def rle(bits):
        pic = [[0] * W for _ in range(H)]  # bottom row first
        data = bytearray()

        def put_run(y, x, n, v):
            for k in range(n):
                pic[y][x + k] = (v >> 4 if k % 2 == 0 else v & 15) if bits == 4 else v
            data.extend((n, v))
            return x + n

        def put_stored(y, x, values):
            for k, v in enumerate(values):
                pic[y][x + k] = v
            data.extend((0, len(values)))
            stored = pack_bits(values, 4) if bits == 4 else bytes(values)
            data.extend(stored + b'\0' * (len(stored) % 2))
            return x + len(values)
        hi = (1 << bits) - 1
        # row 0: a run, a stored run of 3, a run to the end
        x = put_run(0, 0, 4, 0x5A if bits == 8 else 0x3C)
        x = put_stored(0, x, [1, hi, 7 & hi])
        put_run(0, x, W - x, 9 & hi if bits == 8 else 0x99)
        data.extend((0, 0))
        # row 1: a stored run of 4, then the end of the line
        put_stored(1, 0, [2, 3, 4, 5])
        data.extend((0, 0))
        # row 2: a run, a delta 3 right and 2 up (to row 4), a run there
        x = put_run(2, 0, 2, 6 if bits == 8 else 0x66)
        data.extend((0, 2, 3, 2))
        put_run(4, x + 3, 5, 11 & hi if bits == 8 else 0xAB)
        data.extend((0, 0))
        # row 5: a stored run of 5, then the end of the picture (row 6 stays index 0)
        put_stored(5, 0, [hi, 1, 2, 3, 4])
        data.extend((0, 1))
        expect = lambda x, y: PALETTE[pic[H - 1 - y][x]] + (255,)
        return bmp(info40(W, H, bits, 1 if bits == 8 else 2), table(PALETTE, 1 << bits), bytes(data)), expect
    for bits in (8, 4):
        data, expect = rle(bits)
        write(out, 'bmp%d_rle.bmp' % bits, data, W, H, expect)


# --- PNG ---------------------------------------------------------------------------------


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)


def png_filter(lines, bpp):
    """Filters the lines with each of the five filters in turn."""
    out, prev = bytearray(), bytes(len(lines[0]) if lines else 0)
    for n, line in enumerate(lines):
        kind = n % 5
        f = bytearray()
        for i, v in enumerate(line):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 0:
                p = 0
            elif kind == 1:
                p = a
            elif kind == 2:
                p = b
            elif kind == 3:
                p = (a + b) // 2
            else:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                p = a if pa <= pb and pa <= pc else b if pb <= pc else c
            f.append((v - p) & 0xFF)
        out += bytes((kind,)) + f
        prev = line
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, depth, ctype, samples, extra=b'', interlaced=False):
    """samples(x, y) gives the pixel's samples; they are packed at the given depth."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    bpp = max(1, channels * depth // 8)

    def line(xs, y):
        values = [s for x in xs for s in samples(x, y)]
        if depth == 16:
            return b''.join(struct.pack('>H', v) for v in values)
        if depth == 8:
            return bytes(values)
        return pack_bits(values, depth)
    if interlaced:
        raw = b''
        for x0, y0, dx, dy in ADAM7:
            xs = list(range(x0, width, dx))
            lines = [line(xs, y) for y in range(y0, height, dy)] if xs else []
            if lines:
                raw += png_filter(lines, bpp)
    else:
        raw = png_filter([line(range(width), y) for y in range(height)], bpp)
    ihdr = struct.pack('>IIBBBBB', width, height, depth, ctype, 0, 0, 1 if interlaced else 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + extra + chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def make_pngs(out):
    grey = lambda x, y, bits: index(x, y, bits)
    scale = lambda v, bits: v * 255 // ((1 << bits) - 1)
    for bits in (1, 2, 4, 8, 16):
        g = lambda x, y, bits=bits: grey(x, y, min(bits, 8)) * (257 if bits == 16 else 1)
        write(out, 'png_grey%d.png' % bits, png(W, H, bits, 0, lambda x, y, g=g: (g(x, y),)), W, H,
              lambda x, y, bits=bits: (scale(grey(x, y, min(bits, 8)), min(bits, 8)),) * 3 + (255,))
    write(out, 'png_rgb8.png', png(W, H, 8, 2, colour), W, H, opaque)
    write(out, 'png_rgb16.png', png(W, H, 16, 2, lambda x, y: tuple(c * 257 for c in colour(x, y))), W, H, opaque)
    write(out, 'png_rgba8.png', png(W, H, 8, 6, argb), W, H, argb)
    write(out, 'png_rgba16.png', png(W, H, 16, 6, lambda x, y: tuple(c * 257 for c in argb(x, y))), W, H, argb)
    ga = lambda x, y: (grey(x, y, 8), alpha_of(x, y))
    write(out, 'png_grey_alpha8.png', png(W, H, 8, 4, ga), W, H, lambda x, y: (ga(x, y)[0],) * 3 + (ga(x, y)[1],))
    write(out, 'png_grey_alpha16.png', png(W, H, 16, 4, lambda x, y: tuple(v * 257 for v in ga(x, y))), W, H,
          lambda x, y: (ga(x, y)[0],) * 3 + (ga(x, y)[1],))
    plte = lambda n: chunk(b'PLTE', b''.join(bytes(c) for c in PALETTE[:n]))
    for bits in (1, 2, 4, 8):
        write(out, 'png_palette%d.png' % bits, png(W, H, bits, 3, lambda x, y, bits=bits: (index(x, y, bits),),
                                                   plte(1 << bits)), W, H, indexed(bits))
    # Transparent colours: palette entries with alpha, one grey, one colour.
    alphas = bytes((i * 50) & 0xFF for i in range(6))
    write(out, 'png_palette4_trns.png',
          png(W, H, 4, 3, lambda x, y: (index(x, y, 4),), plte(16) + chunk(b'tRNS', alphas)), W, H,
          lambda x, y: PALETTE[index(x, y, 4)] + (alphas[index(x, y, 4)] if index(x, y, 4) < 6 else 255,))
    write(out, 'png_grey8_trns.png', png(W, H, 8, 0, lambda x, y: (grey(x, y, 3),), chunk(b'tRNS', struct.pack('>H', 5))),
          W, H, lambda x, y: (grey(x, y, 3),) * 3 + (0 if grey(x, y, 3) == 5 else 255,))
    key = colour(2, 1)
    write(out, 'png_rgb8_trns.png', png(W, H, 8, 2, lambda x, y: colour(x % 4, y % 2),
                                        chunk(b'tRNS', struct.pack('>HHH', *key))), W, H,
          lambda x, y: colour(x % 4, y % 2) + (0 if colour(x % 4, y % 2) == key else 255,))
    write(out, 'png_rgb8_interlaced.png', png(W, H, 8, 2, colour, interlaced=True), W, H, opaque)
    write(out, 'png_palette2_interlaced.png', png(W, H, 2, 3, lambda x, y: (index(x, y, 2),), plte(4), interlaced=True),
          W, H, indexed(2))
    write(out, 'png_rgba16_interlaced.png',
          png(W, H, 16, 6, lambda x, y: tuple(c * 257 for c in argb(x, y)), interlaced=True), W, H, argb)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'tests', 'surfaces', 'pictures')
    os.makedirs(out, exist_ok=True)
    make_bmps(out)
    make_pngs(out)


if __name__ == '__main__':
    main()
