#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

The seeds are committed; rerun this only to change them. Each stays small: the
fuzzers grow their own corpus under build/fuzz.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def bmp(width, height, pixel, *, depth=24, between=b"", trailing=b"", reserved=0,
        height_field=None, compression=0):
    """A BMP file; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (width * depth + 31) // 32 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r)) if depth == 24 else bytes((r,))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows) + trailing
    offset = 54 + len(between)
    info = struct.pack("<IiiHHIIiiII", 40, width,
                       height if height_field is None else height_field,
                       1, depth, compression, 0, 2835, 2835, 0, 0)
    head = b"BM" + struct.pack("<IIII", offset + len(pixels), reserved, offset, 0)[:12]
    return head + info + between + pixels


def noise(seed, x, y):
    h = (seed * 2654435761 ^ (x * 40503 + y * 9973)) & 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return (h & 0xFF, (h >> 8) & 0xFF, (h >> 16) & 0xFF)


def board(width, height, pictures, edits=(), background=(128, 128, 128),
          blank=(20, 40, 60), salt=7):
    """A drawn-capture description for fuzz_classifier (see fuzz_classifier.cpp)."""
    out = struct.pack("<HH", width - 1, height - 1) + bytes(background) + bytes(blank)
    out += bytes((salt,)) + bytes(pictures)
    for x, y, colour in edits:
        out += struct.pack("<HH", x, y) + bytes(colour)
    assert out[:2] != b"BM"
    return out


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# fuzz_bitmap: valid files of several shapes and a few that must be refused.
write("fuzz_bitmap", "tile_26x30.bmp", bmp(26, 30, lambda x, y: noise(3, x, y)))
write("fuzz_bitmap", "one_pixel.bmp", bmp(1, 1, lambda x, y: (1, 2, 3)))
write("fuzz_bitmap", "gap_and_tail_3x2.bmp",
      bmp(3, 2, lambda x, y: noise(5, x, y), between=b"\x11" * 8, trailing=b"\xEE" * 5,
          reserved=0x01020304))
write("fuzz_bitmap", "rows_missing.bmp", bmp(4, 4, lambda x, y: (0, 0, 0))[:54 + 20])
write("fuzz_bitmap", "depth_8.bmp", bmp(4, 2, lambda x, y: (9, 9, 9), depth=8))
write("fuzz_bitmap", "top_down.bmp", bmp(2, 2, lambda x, y: (7, 7, 7), height_field=-2))
write("fuzz_bitmap", "compressed.bmp", bmp(2, 2, lambda x, y: (7, 7, 7), compression=1))

# fuzz_classifier: a small raw capture and drawn boards.
write("fuzz_classifier", "raw_16x16.bmp", bmp(16, 16, lambda x, y: noise(11, x, y)))
pairs = [0 if n % 7 == 0 else 1 + (n // 2) % 40 for n in range(209)]
write("fuzz_classifier", "board_full.bin", board(640, 600, pairs))
flats = [0x80 + n % 3 if n % 5 == 0 else 0 if n % 9 == 0 else 1 + n % 17 for n in range(209)]
write("fuzz_classifier", "board_flat_pictures.bin", board(640, 600, flats))
write("fuzz_classifier", "board_edits.bin",
      board(640, 600, pairs, edits=[(20, 190, (1, 2, 3)), (45, 200, (0, 0, 0)),
                                   (14, 185, (20, 40, 60)), (597, 564, (255, 0, 0))]))
write("fuzz_classifier", "board_partial.bin", board(300, 250, [n % 4 for n in range(209)]))
write("fuzz_classifier", "no_blank.bin", board(700, 600, [1 + n % 100 for n in range(209)]))

# fuzz_conversions: plain, signed, full-width, exponent and out-of-range texts.
texts = {
    "thousand": b"1000",
    "minus_five": b"-5",
    "fullwidth_12": b"\xA3\xB1\xA3\xB2",
    "fullwidth_minus_7": b"\xA3\xAD\xA3\xB7",
    "exponent_99": b"1e99",
    "exponent_d": b"2.5D+003",
    "tiny": b"1.5e-310",
    "int_max_plus_one": b"2147483648",
    "int_min_minus_one": b"-2147483649",
    "spaced_fraction": b"  +3.25 steps",
    "fullwidth_space": b"\xA1\xA1\xA3\xB4\xA3\xAE\xA3\xB5",
    "lone_lead_byte": b"12\xB0",
    "gbk_text": b"\xB2\xBD\xCB\xD9 40",
    "long_digits": b"9" * 40,
    "rounds_up": b"5.99999999999999999999",
}
for name, data in texts.items():
    write("fuzz_conversions", name, data)
