#!/usr/bin/env python3
"""Draws the program's icon and writes it as one .ico file with the picture at 16, 20,
24, 32, 40, 48, 64 and 256 pixels, 32 bits per pixel (the 256 one as PNG, as Windows
keeps it).

The picture: a rounded teal plate with two equal tiles joined by a path with two
turns, the move the tool plays. It is drawn on a 32 x 32 grid of design units and
sampled at each size with 4 x 4 samples per pixel, so every size shows the same
shapes, with soft edges where they fall between pixels. Standard library only; the
output is byte for byte the same on every run.

Usage: tools/make_icon.py [output.ico]
"""
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
GRID = 32  # design units across the picture
DEFAULT_OUT = "src/platform/win32/resources/morvane.ico"

PLATE_RADIUS = 6.5
PATH = [(8, 12), (8, 4), (22, 4), (22, 17)]  # up, across, down: two turns
PATH_WIDTH = 2
TILES = [(4, 12), (18, 17)]  # top-left corners of the two 9 x 11 tiles
PATH_RGBA = (255, 214, 60, 255)
OUTLINE_RGBA = (70, 60, 40, 255)
FACE_RGBA = (250, 240, 215, 255)
DIAMOND_RGBA = (205, 40, 45, 255)


def plate(u, v):
    """The rounded plate with its darker rim and a slight gradient, light at the top."""
    r = PLATE_RADIUS
    dx = max(r - u, 0.0, u - (GRID - r))
    dy = max(r - v, 0.0, v - (GRID - r))
    d2 = dx * dx + dy * dy
    if d2 > r * r:
        return None
    shade = v * 3
    rgb = (20 + shade / 3, 120 - shade / 2, 130 - shade / 3)
    rim = d2 > (r - 1) * (r - 1) or min(u, v, GRID - u, GRID - v) < 1
    if rim:
        rgb = tuple(c / 2 for c in rgb)
    return (*rgb, 255)


def on_path(u, v):
    for (ax, ay), (bx, by) in zip(PATH, PATH[1:]):
        if min(ax, bx) <= u < max(ax, bx) + PATH_WIDTH and min(ay, by) <= v < max(ay, by) + PATH_WIDTH:
            return True
    return False


def tile(u, v, x0, y0):
    """A 9 x 11 tile with a red diamond on it, or None outside it."""
    if not (x0 <= u < x0 + 9 and y0 <= v < y0 + 11):
        return None
    if not (x0 + 1 <= u < x0 + 8 and y0 + 1 <= v < y0 + 10):
        return OUTLINE_RGBA
    if abs(u - (x0 + 4.5)) + abs(v - (y0 + 5.5)) <= 3.5:
        return DIAMOND_RGBA
    return FACE_RGBA


def design(u, v):
    """The colour at the point (u, v) of the design grid, (0, 0) its top-left corner."""
    for x0, y0 in TILES:
        colour = tile(u, v, x0, y0)
        if colour:
            return colour
    if on_path(u, v):
        return PATH_RGBA
    return plate(u, v) or (0, 0, 0, 0)


def render(size):
    """Rows of (r, g, b, a) bytes, top row first: the average of 4 x 4 samples a pixel."""
    n = 4
    scale = GRID / size
    img = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(n):
                for i in range(n):
                    r, g, b, a = design((x + (i + 0.5) / n) * scale, (y + (j + 0.5) / n) * scale)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(acc[k] / acc[3]) for k in range(3)) + (round(alpha),))
        img.append(row)
    return img


def bmp_image(img):
    """The icon image as Windows keeps the small sizes: a 40-byte header, bottom-up BGRA
    rows and the 1-bit mask (set where fully transparent)."""
    size = len(img)
    xor = bytearray()
    for row in reversed(img):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(img):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return bytes(header + xor + mask)


def png_image(img):
    """The icon image as a PNG file: 8-bit RGBA, no filter, fixed compression."""
    size = len(img)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in img)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico_bytes(sizes=SIZES):
    images = [png_image(render(s)) if s >= 256 else bmp_image(render(s)) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        dim = size if size < 256 else 0  # 0 stands for 256
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    with open(out, "wb") as f:
        f.write(ico_bytes())


if __name__ == "__main__":
    main()
