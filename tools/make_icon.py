#!/usr/bin/env python3
"""Draws the program's icon and writes it as a 32 x 32, 32-bit .ico file.

The picture: a rounded teal plate with two equal tiles joined by a path with two
turns, the move the tool plays. Standard library only; the output is byte for byte
the same on every run.

Usage: tools/make_icon.py [output.ico]
"""
import struct
import sys

SIZE = 32
DEFAULT_OUT = "src/platform/win32/resources/morvane.ico"


def blank():
    return [[(0, 0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]


def rounded_plate(img, radius=6):
    for y in range(SIZE):
        for x in range(SIZE):
            # distance outside the inner rectangle, for the rounded corners
            dx = max(radius - x, 0, x - (SIZE - 1 - radius))
            dy = max(radius - y, 0, y - (SIZE - 1 - radius))
            d2 = dx * dx + dy * dy
            if d2 > radius * radius:
                continue
            edge = d2 > (radius - 1) * (radius - 1)
            shade = y * 3  # a slight gradient, light at the top
            r, g, b = 20 + shade // 3, 120 - shade // 2, 130 - shade // 3
            if edge:
                r, g, b = r // 2, g // 2, b // 2
            img[y][x] = (r, g, b, 255)


def fill(img, x0, y0, x1, y1, rgba):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = rgba


def tile(img, x0, y0):
    """A 9 x 11 tile with a red diamond on it."""
    fill(img, x0, y0, x0 + 8, y0 + 10, (70, 60, 40, 255))           # outline
    fill(img, x0 + 1, y0 + 1, x0 + 7, y0 + 9, (250, 240, 215, 255))  # face
    cx, cy = x0 + 4, y0 + 5
    for y in range(cy - 3, cy + 4):
        half = 3 - abs(y - cy)
        for x in range(cx - half, cx + half + 1):
            img[y][x] = (205, 40, 45, 255)


def path(img, points, rgba):
    """Straight segments between successive points, two pixels wide."""
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        for y in range(min(ay, by), max(ay, by) + 1):
            for x in range(min(ax, bx), max(ax, bx) + 1):
                for ox, oy in ((0, 0), (1, 0), (0, 1), (1, 1)):
                    img[y + oy][x + ox] = rgba


def draw():
    img = blank()
    rounded_plate(img)
    # up from the first tile, across, down into the second: two turns
    path(img, [(8, 12), (8, 4), (22, 4), (22, 17)], (255, 214, 60, 255))
    tile(img, 4, 12)
    tile(img, 18, 17)
    return img


def ico_bytes(img):
    xor = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows, BGRA
        for x in range(SIZE):
            r, g, b, a = img[y][x]
            xor += bytes((b, g, r, a))
    mask_stride = ((SIZE + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(SIZE)):
        row = bytearray(mask_stride)
        for x in range(SIZE):
            if img[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return icondir + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    with open(out, "wb") as f:
        f.write(ico_bytes(draw()))


if __name__ == "__main__":
    main()
