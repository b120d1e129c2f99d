#!/usr/bin/env python3
"""Draws the slider handle picture of the shared library's range and channel sliders.

An 11 x 10 pixel RGBA marker pointing down at the groove: a square top over a point,
orange with a dark outline, transparent around it. Written with the standard library
only, so the picture can be made again anywhere:

    tools/make-slider-handle.py shared-plugin/Resources/SliderHandle.png
"""
import struct
import sys
import zlib

WIDTH, HEIGHT = 11, 10
FILL = (214, 88, 32, 255)
OUTLINE = (110, 40, 12, 255)
CLEAR = (0, 0, 0, 0)
SQUARE_ROWS = 5  # rows 0..4 are the full width; rows 5..9 narrow to the point


def inside(x, y):
    """Whether pixel (x, y) lies in the marker."""
    if y < SQUARE_ROWS:
        return True
    inset = y - SQUARE_ROWS + 1
    return inset <= x <= WIDTH - 1 - inset


def pixel(x, y):
    if not inside(x, y):
        return CLEAR
    neighbours = ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))
    edge = any(not (0 <= nx < WIDTH and 0 <= ny < HEIGHT) or not inside(nx, ny)
               for nx, ny in neighbours)
    return OUTLINE if edge else FILL


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png():
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(WIDTH))
                    for y in range(HEIGHT))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make-slider-handle.py OUTPUT.png")
    with open(sys.argv[1], "wb") as out:
        out.write(png())
