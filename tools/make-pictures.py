#!/usr/bin/env python3
"""Draws the pictures of the About box and the conversion dialog.

One mark runs through all of them: three additive light circles, red, green and blue,
on a navy tile. The window icon is that tile; the logo sets it beside the letters ORV;
the splash image shows it large above the product name. The message icons are discs in
the same flat style: red with an exclamation mark, blue with an "i".

Shapes are drawn from signed distances, which gives smooth edges without
supersampling; letters come from a small stroke font of our own. Standard library
only, so the pictures can be made again anywhere:

    tools/make-pictures.py shared-plugin/Resources conversion-command/Resources
"""
import colorsys
import math
import os
import struct
import sys
import zlib

NAVY = (0.078, 0.129, 0.212)
INK = (0.149, 0.204, 0.290)      # the product name
GREY = (0.42, 0.47, 0.53)        # the subtitle
WHITE = (1.0, 1.0, 1.0)
ERROR_RED = (0.784, 0.204, 0.169)
INFO_BLUE = (0.176, 0.420, 0.710)
LIGHTS = ((0.92, 0.12, 0.14), (0.12, 0.74, 0.26), (0.12, 0.36, 0.94))


class Canvas:
    """Premultiplied RGBA pixels, transparent at first."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, coverage, bounds, colour, blend="over"):
        """Blends colour into every pixel of bounds by coverage(x, y) in 0..1."""
        left, top, right, bottom = bounds
        for y in range(max(0, int(top)), min(self.height, int(math.ceil(bottom)) + 1)):
            for x in range(max(0, int(left)), min(self.width, int(math.ceil(right)) + 1)):
                amount = coverage(x + 0.5, y + 0.5)
                if amount <= 0.0:
                    continue
                pixel = self.pixels[y * self.width + x]
                if blend == "add":
                    for c in range(3):
                        pixel[c] = min(pixel[3], pixel[c] + amount * colour[c] * pixel[3])
                else:
                    for c in range(3):
                        pixel[c] = colour[c] * amount + pixel[c] * (1.0 - amount)
                    pixel[3] = amount + pixel[3] * (1.0 - amount)

    def png(self):
        def byte(value):
            return max(0, min(255, int(round(value * 255.0))))

        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                if a > 0.0:
                    r, g, b = r / a, g / a, b / a
                rows.extend((byte(r), byte(g), byte(b), byte(a)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def edge(distance):
    """Coverage of a pixel whose centre lies at a signed distance from a shape's edge."""
    return max(0.0, min(1.0, 0.5 - distance))


def disc(canvas, cx, cy, radius, colour, blend="over"):
    canvas.paint(lambda x, y: edge(math.hypot(x - cx, y - cy) - radius),
                 (cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1), colour, blend)


def rounded_rect(canvas, left, top, right, bottom, radius, colour):
    cx, cy = (left + right) / 2.0, (top + bottom) / 2.0
    hx, hy = (right - left) / 2.0 - radius, (bottom - top) / 2.0 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    canvas.paint(lambda x, y: edge(distance(x, y)), (left - 1, top - 1, right + 1, bottom + 1), colour)


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0.0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def strokes(canvas, lines, width, colour):
    """Draws polylines with round ends as one shape, so that crossings do not darken."""
    segments = [(a, b) for line in lines for a, b in zip(line, line[1:])]
    if not segments:
        return
    half = width / 2.0
    xs = [p[0] for s in segments for p in s]
    ys = [p[1] for s in segments for p in s]

    def coverage(x, y):
        nearest = min((segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in segments
                       if min(a[0], b[0]) - half - 1 <= x <= max(a[0], b[0]) + half + 1
                       and min(a[1], b[1]) - half - 1 <= y <= max(a[1], b[1]) + half + 1),
                      default=math.inf)
        return edge(nearest - half)

    canvas.paint(coverage, (min(xs) - half - 1, min(ys) - half - 1, max(xs) + half + 1, max(ys) + half + 1),
                 colour)


# The stroke font: capitals on a cap height of 1, y growing downwards, each glyph an
# advance width and polylines.
def arc(cx, cy, rx, ry, start, end, steps=24):
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy - ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


GLYPHS = {
    "A": (0.74, [[(0.0, 1.0), (0.37, 0.0), (0.74, 1.0)], [(0.13, 0.66), (0.61, 0.66)]]),
    "C": (0.74, [arc(0.42, 0.5, 0.42, 0.5, 48, 312)]),
    "D": (0.70, [[(0.3, 0.0), (0.0, 0.0), (0.0, 1.0), (0.3, 1.0)], arc(0.3, 0.5, 0.4, 0.5, -90, 90)]),
    "E": (0.56, [[(0.56, 0.0), (0.0, 0.0), (0.0, 1.0), (0.56, 1.0)], [(0.0, 0.5), (0.46, 0.5)]]),
    "I": (0.0, [[(0.0, 0.0), (0.0, 1.0)]]),
    "L": (0.52, [[(0.0, 0.0), (0.0, 1.0), (0.52, 1.0)]]),
    "N": (0.68, [[(0.0, 1.0), (0.0, 0.0), (0.68, 1.0), (0.68, 0.0)]]),
    "O": (0.86, [arc(0.43, 0.5, 0.43, 0.5, 0, 360, 48)]),
    "R": (0.62, [[(0.0, 1.0), (0.0, 0.0), (0.34, 0.0)] + arc(0.34, 0.26, 0.26, 0.26, 90, -90)
                 + [(0.0, 0.52)], [(0.3, 0.52), (0.62, 1.0)]]),
    "S": (0.60, [arc(0.3, 0.26, 0.29, 0.26, 35, 270) + arc(0.3, 0.74, 0.3, 0.26, 90, -145)]),
    "U": (0.66, [[(0.0, 0.0)] + arc(0.33, 0.66, 0.33, 0.34, 180, 360) + [(0.66, 0.0)]]),
    "V": (0.72, [[(0.0, 0.0), (0.36, 1.0), (0.72, 0.0)]]),
}


def text_width(text, size, spacing):
    width = 0.0
    for i, letter in enumerate(text):
        width += (0.34 if letter == " " else GLYPHS[letter][0]) * size
        if i + 1 < len(text):
            width += spacing * size
    return width


def text(canvas, words, left, top, size, weight, spacing, colour):
    """Sets capitals with cap height size and stroke width weight from (left, top)."""
    lines, x = [], left
    for letter in words:
        if letter == " ":
            x += (0.34 + spacing) * size
            continue
        advance, glyph = GLYPHS[letter]
        lines += [[(x + px * size, top + py * size) for px, py in line] for line in glyph]
        x += (advance + spacing) * size
    strokes(canvas, lines, weight, colour)


def centred_text(canvas, words, centre, top, size, weight, spacing, colour):
    text(canvas, words, centre - text_width(words, size, spacing) / 2.0, top, size, weight, spacing, colour)


def mark(canvas, left, top, size):
    """The navy tile with its three lights."""
    rounded_rect(canvas, left, top, left + size, top + size, size * 0.2, NAVY)
    radius, offset = size * 0.235, size * 0.135
    cx, cy = left + size / 2.0, top + size * 0.52
    for (dx, dy), light in zip(((-1.0, -0.6), (1.0, -0.6), (0.0, 1.1)), LIGHTS):
        disc(canvas, cx + dx * offset, cy + dy * offset, radius, light, "add")


def window_icon():
    canvas = Canvas(32, 32)
    mark(canvas, 1, 1, 30)
    return canvas


def message_icon(colour, exclamation):
    canvas = Canvas(32, 32)
    disc(canvas, 16, 16, 14.5, colour)
    if exclamation:
        strokes(canvas, [[(16, 8.5), (16, 18)]], 3.6, WHITE)
        disc(canvas, 16, 23.5, 2.1, WHITE)
    else:
        disc(canvas, 16, 9, 2.1, WHITE)
        strokes(canvas, [[(16, 14), (16, 23.5)]], 3.6, WHITE)
    return canvas


def logo():
    canvas = Canvas(70, 25)
    mark(canvas, 1, 1, 23)
    text(canvas, "ORV", 29, 5.5, 14, 2.6, 0.16, NAVY)
    return canvas


def splash(width, height):
    canvas = Canvas(width, height)
    rounded_rect(canvas, -2, -2, width + 2, height + 2, 0, WHITE)
    size = 124
    mark(canvas, (width - size) / 2.0, 62, size)
    centred_text(canvas, "ORV DRAVELIN", width / 2.0, 222, 34, 4.6, 0.22, INK)
    centred_text(canvas, "COLOUR CONVERSION", width / 2.0, 276, 12, 1.7, 0.42, GREY)
    # A spectrum band along the foot, from red through green to blue.
    band_top = height - 10
    for x in range(width):
        colour = colorsys.hsv_to_rgb(x / (width - 1.0) * 2.0 / 3.0, 0.78, 0.92)
        for y in range(band_top, height):
            canvas.pixels[y * width + x] = [colour[0], colour[1], colour[2], 1.0]
    return canvas


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: make-pictures.py SHARED_RESOURCES_FOLDER COMMAND_RESOURCES_FOLDER")
    shared, command = arguments
    pictures = {
        os.path.join(shared, "ORV_Saffrel_RGB_icon_32.png"): window_icon(),
        os.path.join(shared, "ORV_Saffrel_splashscreen.png"): splash(578, 392),
        os.path.join(command, "Error.png"): message_icon(ERROR_RED, True),
        os.path.join(command, "Info.png"): message_icon(INFO_BLUE, False),
        os.path.join(command, "ORV_RGB.png"): logo(),
    }
    for path, canvas in pictures.items():
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as out:
            out.write(canvas.png())


if __name__ == "__main__":
    main(sys.argv[1:])
