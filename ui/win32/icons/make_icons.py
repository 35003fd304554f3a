#!/usr/bin/env python3
"""Draws Talvoro's two class icons and writes them as .ico files.

make_icons.py LARGE.ico SMALL.ico

Each file holds eight images: 16 and 32 pixels at 4 bits per pixel, and 16,
32 and 48 pixels at 8 and at 32 bits per pixel. The large icon is a white
speech balloon with three sound bars on a black rounded square; the small
one is the balloon alone on a black disc, readable at 16 pixels.
"""

import functools
import struct
import sys

SIZES = [(16, 4), (32, 4), (16, 8), (32, 8), (48, 8), (16, 32), (32, 32), (48, 32)]
SUPERSAMPLE = 4

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
ACCENT = (0, 160, 255)  # the sound bars

# The standard 16-colour palette of 4-bit icons.
VGA16 = (
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
)

# 8-bit palette: the 16 colours, a 6x6x6 cube and 24 greys.
PALETTE256 = (
    VGA16
    + tuple((r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6))
    + tuple((8 + 10 * i,) * 3 for i in range(24))
)


def rounded_square(x, y, radius):
    """Inside a square of side 1 (unit coordinates) with rounded corners."""
    dx = max(radius - x, x - (1 - radius), 0)
    dy = max(radius - y, y - (1 - radius), 0)
    return dx * dx + dy * dy <= radius * radius


def balloon(x, y, cx, cy, rx, ry):
    """An ellipse with a tail towards the lower left."""
    if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
        return True
    # Tail: a triangle below the ellipse's left half.
    top = cy + ry * 0.55
    tip_x, tip_y = cx - rx * 0.75, cy + ry * 1.45
    if top <= y <= tip_y:
        t = (y - top) / (tip_y - top)
        left = (cx - rx * 0.55) + (tip_x - (cx - rx * 0.55)) * t
        right = (cx - rx * 0.05) + (tip_x - (cx - rx * 0.05)) * t
        return left <= x <= right
    return False


def large_icon(x, y):
    if not rounded_square(x, y, 0.18):
        return None
    cx, cy, rx, ry = 0.5, 0.44, 0.36, 0.27
    if not balloon(x, y, cx, cy, rx, ry):
        return BLACK
    for centre, height in ((0.36, 0.10), (0.5, 0.17), (0.64, 0.10)):
        if abs(x - centre) <= 0.045 and abs(y - cy) <= height:
            return ACCENT
    return WHITE


def small_icon(x, y):
    if (x - 0.5) ** 2 + (y - 0.5) ** 2 > 0.25:
        return None
    return WHITE if balloon(x, y, 0.52, 0.44, 0.30, 0.22) else BLACK


def render(picture, size):
    """RGBA rows, top row first, by supersampling the picture."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    colour = picture((px + (sx + 0.5) / n) / size,
                                     (py + (sy + 0.5) / n) / size)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((r // a, g // a, b // a, 255 * a // (n * n)))
        rows.append(row)
    return rows


@functools.lru_cache(maxsize=None)
def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((p - c) ** 2 for p, c in zip(palette[i], colour)))


def pack_indices(indices, bits):
    """One row of palette indices, high bits first, padded to 4 bytes."""
    per_byte = 8 // bits
    out = bytearray()
    for i in range(0, len(indices), per_byte):
        byte = 0
        for j, index in enumerate(indices[i:i + per_byte]):
            byte |= index << (8 - bits * (j + 1))
        out.append(byte)
    return bytes(out) + b"\0" * (-len(out) % 4)


def icon_image(picture, size, bits):
    """One icon image: BITMAPINFOHEADER, palette, colour rows, AND mask."""
    rows = render(picture, size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    body = bytearray()
    if bits == 32:
        for row in reversed(rows):
            for r, g, b, a in row:
                body += bytes((b, g, r, a))
    else:
        palette = VGA16 if bits == 4 else PALETTE256
        body += b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
        for row in reversed(rows):
            # Transparent pixels are black in the colour plane, so that the
            # screen shows through the mask unchanged.
            indices = [nearest(palette, (r, g, b)) if a >= 128 else 0
                       for r, g, b, a in row]
            body += pack_indices(indices, bits)
    for row in reversed(rows):
        body += pack_indices([1 if a < 128 else 0 for *_, a in row], 1)
    return header + bytes(body)


def write_icon(path, picture):
    images = [(size, bits, icon_image(picture, size, bits)) for size, bits in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, bits, data in images:
        colours = 16 if bits == 4 else 0
        out += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    for *_, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_icons.py LARGE.ico SMALL.ico")
    write_icon(sys.argv[1], large_icon)
    write_icon(sys.argv[2], small_icon)


if __name__ == "__main__":
    main()
