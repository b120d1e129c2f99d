#!/usr/bin/env python3
"""Makes the seed corpus of the TIFF reader's harness (fuzz/host/corpus): small RGB and
CMYK images written by hand and rewritten by libtiff's tiffcp in each form the reader
takes (compressions, predictor, planes, tiles, BigTIFF) or refuses (several pages), and
directories that claim far more pixels, or larger tiles, than the file holds.

    fuzz/host/make-corpus.py        (needs tiffcp, from libtiff-tools)
"""

import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
SRGB = os.path.join(HERE, "../../samples/icc/sRGB.icc")

ASCII, SHORT, LONG, UNDEFINED = 2, 3, 4, 7


def tiff(width, height, photometric, samples, bits, pixels=b"", extra=()):
    """A little-endian TIFF of one uncompressed strip; extra holds (tag, type, values or bytes)."""
    entries = [(256, LONG, [width]), (257, LONG, [height]), (258, SHORT, [bits] * samples), (259, SHORT, [1]),
               (262, SHORT, [photometric]), (273, LONG, [0]), (277, SHORT, [samples]), (278, LONG, [height]),
               (279, LONG, [len(pixels)]), (284, SHORT, [1])] + list(extra)
    entries.sort(key=lambda entry: entry[0])
    directory = 8 + len(pixels) + (len(pixels) & 1)
    data_end = directory + 2 + 12 * len(entries) + 4
    out_of_line = b""
    body = struct.pack("<H", len(entries))
    for tag, kind, values in entries:
        if kind in (ASCII, UNDEFINED):
            raw = bytes(values)
        else:
            raw = struct.pack("<" + ("H" if kind == SHORT else "I") * len(values), *values)
        if tag == 273:
            raw = struct.pack("<I", 8)
        count = len(values)
        if len(raw) <= 4:
            body += struct.pack("<HHI", tag, kind, count) + raw.ljust(4, b"\0")
        else:
            body += struct.pack("<HHII", tag, kind, count, data_end + len(out_of_line))
            out_of_line += raw + b"\0" * (len(raw) & 1)
    body += struct.pack("<I", 0)
    return b"II*\0" + struct.pack("<I", directory) + pixels + b"\0" * (len(pixels) & 1) + body + out_of_line


def tiled(width, height, tile_width, tile_length, compression=1, tile_offset=8, tile_bytes=16):
    """A little-endian CMYK TIFF that declares one tile of the size and holds none."""
    entries = [(256, LONG, width), (257, LONG, height), (258, SHORT, 8), (259, SHORT, compression), (262, SHORT, 5),
               (277, SHORT, 4), (284, SHORT, 1), (322, LONG, tile_width), (323, LONG, tile_length), (324, LONG, tile_offset),
               (325, LONG, tile_bytes)]
    body = struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        body += struct.pack("<HHI", tag, kind, 1) + struct.pack("<H" if kind == SHORT else "<I", value).ljust(4, b"\0")
    return b"II*\0" + struct.pack("<I", 8) + body + struct.pack("<I", 0)


def ramp(count, bits):
    top = (1 << bits) - 1
    values = [i * 37 % (top + 1) for i in range(count)]
    return bytes(values) if bits == 8 else struct.pack("<%dH" % count, *values)


def main():
    os.makedirs(CORPUS, exist_ok=True)
    with open(SRGB, "rb") as icc:
        srgb = icc.read()
    seeds = {
        "rgb8.tif": tiff(8, 6, 2, 3, 8, ramp(8 * 6 * 3, 8), [(34675, UNDEFINED, srgb)]),
        "cmyk16.tif": tiff(6, 5, 5, 4, 16, ramp(6 * 5 * 4, 16), [(332, SHORT, [1])]),
        "cmyk8-tags.tif": tiff(4, 4, 5, 4, 8, ramp(4 * 4 * 4, 8),
                               [(274, SHORT, [3]), (296, SHORT, [2]), (315, ASCII, list(b"Artist\0"))]),
        "claims-100000x100000.tif": tiff(100000, 100000, 5, 4, 8),
        "claims-2147483647x1.tif": tiff(2147483647, 1, 2, 3, 8),
        "claims-tile-65536x65536.tif": tiled(64, 64, 65536, 65536),
        "tile-past-the-end.tif": tiled(16, 16, 16, 16, 8, 100000, 4000),
        "gray.tif": tiff(4, 4, 1, 1, 8, ramp(16, 8)),
    }
    for name, data in seeds.items():
        with open(os.path.join(CORPUS, name), "wb") as out:
            out.write(data)
    rgb, cmyk = os.path.join(CORPUS, "rgb8.tif"), os.path.join(CORPUS, "cmyk16.tif")
    work = tempfile.mkdtemp(prefix="orv-tiff-corpus-")
    # Large enough for tiles on both sides of the edges.
    rgb16 = os.path.join(work, "rgb16.tif")
    with open(rgb16, "wb") as out:
        out.write(tiff(40, 36, 2, 3, 16, ramp(40 * 36 * 3, 16)))
    forms = {
        "rgb8-lzw-predictor.tif": ["-c", "lzw:2", rgb],
        "rgb8-packbits.tif": ["-c", "packbits", "-r", "2", rgb],
        "rgb8-jpeg.tif": ["-c", "jpeg:r", "-r", "8", rgb],
        "cmyk8-planar-deflate.tif": ["-c", "zip", "-p", "separate", "-r", "2", os.path.join(CORPUS, "cmyk8-tags.tif")],
        "cmyk16-bigtiff.tif": ["-8", cmyk],
        "cmyk16-tiled.tif": ["-t", "-w", "16", "-l", "16", cmyk],
        "rgb8-tiled-lzw-predictor.tif": ["-t", "-w", "16", "-l", "16", "-c", "lzw:2", rgb],
        "cmyk8-tiled-planar-deflate.tif": ["-t", "-w", "16", "-l", "16", "-c", "zip", "-p", "separate",
                                           os.path.join(CORPUS, "cmyk8-tags.tif")],
        "rgb16-tiles-3x3-deflate.tif": ["-t", "-w", "16", "-l", "16", "-c", "zip:2", rgb16],
        "two-pages.tif": [rgb, cmyk],
    }
    for name, arguments in forms.items():
        subprocess.run(["tiffcp"] + arguments + [os.path.join(CORPUS, name)], check=True)
    os.remove(rgb16)
    os.rmdir(work)


if __name__ == "__main__":
    main()
