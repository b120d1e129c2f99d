#!/usr/bin/env python3
"""orv-host filter against Little CMS's own tificc on the same 4096 x 4096 CMYK images.

Converts each image (8 and 16 bits, uncompressed and Deflate with the predictor, strips of
16 rows, tagged with ISO Coated v2) from ISO Coated v2 to the sample uncoated profile,
relative colorimetric with black-point compensation, once through the conversion filter in
the stand-in host (samples/profiles/CMYK2CMYK.vz4x) and once with tificc. Prints the best
wall time of five runs of each, the two taking turns, their ratio (the goal is at most
1.2), the output sizes and how far the pixels differ (exact at 8 bits; at 16 bits the
host's 0..32768 samples round).

    bench/orv-host-vs-tificc.py [BUILD_DIR]      BUILD_DIR is build/release unless given

Needs python3, tificc (liblcms2-utils) and tiffcp (libtiff-tools).
"""

import array
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIDE = 4096
RUNS = 5
SOURCE_ICC = os.path.join(ROOT, "samples/icc/ISOcoated_v2_300_bas.icc")
TARGET_ICC = os.path.join(ROOT, "samples/icc/ORV_Sample_Uncoated.icc")
PROFILE = os.path.join(ROOT, "samples/profiles/CMYK2CMYK.vz4x")


def image_rows(bits, side=SIDE, seed=7):
    """Smooth ramps in every ink with a little noise, as a scan would have: rows of
    interleaved CMYK samples, little-endian at 16 bits. The seed varies the noise."""
    top = (1 << bits) - 1
    ramp = [x * top // (side - 1) for x in range(side)]
    wave = ramp + ramp[::-1]
    wave = wave + wave
    rng = random.Random(seed)
    noise = bytes(rng.getrandbits(3) for _ in range(8209))
    sample_bytes = bits // 8
    row_bytes = side * 4 * sample_bytes
    noise = noise * (row_bytes // len(noise) + 2)
    for y in range(side):
        cyan = ramp
        magenta = [ramp[y]] * side
        yellow = wave[(y * 7) % (2 * side):][:side]
        black = [v // 2 for v in (ramp[::-1] if (y // 64) % 2 else [top - ramp[y]] * side)]
        row = array.array("B" if bits == 8 else "H", bytes(row_bytes))
        for plane, values in enumerate((cyan, magenta, yellow, black)):
            row[plane::4] = array.array(row.typecode, values)
        raw = row.tobytes()
        offset = (y * 131) % 4096
        mask = bytearray(noise[offset:offset + row_bytes])
        if bits == 16:
            mask[0::2] = bytes(row_bytes // 2)   # noise in the high bytes' low bits only
        yield (int.from_bytes(raw, "little") ^ int.from_bytes(bytes(mask), "little")).to_bytes(row_bytes, "little")


def write_tiff(path, bits, icc, side=SIDE, seed=7):
    """An uncompressed CMYK TIFF of one strip, with the ICC profile."""
    data = b"".join(image_rows(bits, side, seed))
    data_offset = 8
    bits_offset = data_offset + len(data)
    icc_offset = bits_offset + 8
    ifd_offset = icc_offset + len(icc) + (len(icc) & 1)
    # (tag, type, count, value or offset): SHORT 3, LONG 4, UNDEFINED 7
    tags = [(256, 4, 1, side), (257, 4, 1, side), (258, 3, 4, bits_offset), (259, 3, 1, 1), (262, 3, 1, 5),
            (273, 4, 1, data_offset), (277, 3, 1, 4), (278, 4, 1, side), (279, 4, 1, len(data)),
            (284, 3, 1, 1), (332, 3, 1, 1), (34675, 7, len(icc), icc_offset)]
    with open(path, "wb") as out:
        out.write(b"II*\0" + struct.pack("<I", ifd_offset))
        out.write(data)
        out.write(struct.pack("<4H", *[bits] * 4))
        out.write(icc + b"\0" * (len(icc) & 1))
        out.write(struct.pack("<H", len(tags)))
        for tag, kind, count, value in tags:
            if kind == 3 and count == 1:
                out.write(struct.pack("<HHIHH", tag, kind, count, value, 0))
            else:
                out.write(struct.pack("<HHII", tag, kind, count, value))
        out.write(struct.pack("<I", 0))


def pixels(path, work):
    """The samples of a TIFF file, uncompressed by tiffcp, as an array."""
    plain = os.path.join(work, "plain.tif")
    subprocess.run(["tiffcp", "-c", "none", path, plain], check=True)
    with open(plain, "rb") as tiff:
        data = tiff.read()
    order = "<" if data[:2] == b"II" else ">"
    (ifd,) = struct.unpack_from(order + "I", data, 4)
    (count,) = struct.unpack_from(order + "H", data, ifd)
    fields = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack_from(order + "HHII", data, ifd + 2 + 12 * i)
        size = {3: 2, 4: 4}.get(kind, 1)
        if n * size <= 4:
            raw = data[ifd + 2 + 12 * i + 8:][:n * size]
        else:
            raw = data[value:value + n * size]
        fields[tag] = struct.unpack(order + {3: "H", 4: "I"}.get(kind, "B") * n, raw) if kind in (3, 4) else raw
    samples = b"".join(data[o:o + c] for o, c in zip(fields[273], fields[279]))
    values = array.array("B" if fields[258][0] == 8 else "H", samples)
    if values.itemsize == 2 and order != ("<" if sys.byteorder == "little" else ">"):
        values.byteswap()
    return values


def best_times(jobs, environment):
    """The best wall time of each job (a list of commands run one after another) over RUNS
    rounds; the jobs take turns, so that all meet the same load of the machine."""
    best = [None] * len(jobs)
    for _ in range(RUNS):
        for i, commands in enumerate(jobs):
            start = time.perf_counter()
            for command in commands:
                subprocess.run(command, check=True, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            best[i] = elapsed if best[i] is None else min(best[i], elapsed)
    return best


def orv_host_program():
    """orv-host of the build that the command line names (build/release unless it names
    one), once the tools that the comparison needs are there."""
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release"))
    for program in ("tificc", "tiffcp"):
        if not shutil.which(program):
            sys.exit(program + " is missing (tools/install-packages.sh installs it)")
    return os.path.join(build, "bin/orv-host")


def main():
    orv_host = orv_host_program()
    with open(SOURCE_ICC, "rb") as icc_file:
        icc = icc_file.read()
    with tempfile.TemporaryDirectory(prefix="orv-host-vs-tificc-") as work:
        environment = dict(os.environ, ORV_SUPPORT_DIR=os.path.join(work, "support"), HOME=os.path.join(work, "home"))
        os.makedirs(os.path.join(work, "support/Profiles"))
        os.makedirs(os.path.join(work, "home"))
        print(f"{'image':<20}{'orv-host s':>11}{'tificc s':>10}{'ratio':>7}{'orv-host MB':>13}{'tificc MB':>11}"
              f"{'max diff':>10}")
        for bits in (8, 16):
            single = os.path.join(work, f"single{bits}.tif")
            write_tiff(single, bits, icc)
            for name, compression in (("uncompressed", "none"), ("Deflate", "zip:2")):
                image = os.path.join(work, f"{name}{bits}.tif")
                subprocess.run(["tiffcp", "-c", compression, "-r", "16", single, image], check=True)
                ours = os.path.join(work, "orv-host.tif")
                theirs = os.path.join(work, "tificc.tif")
                orv_time, tificc_time = best_times(
                    [[[orv_host, "filter", "--profile", PROFILE, image, ours]],
                     [["tificc", f"-w{bits}", "-t1", "-b", "-e", "-i" + SOURCE_ICC, "-o" + TARGET_ICC, image, theirs]]],
                    environment)
                a, b = pixels(ours, work), pixels(theirs, work)
                if len(a) != len(b):
                    difference = "size"
                else:
                    difference = 0 if a == b else max(abs(x - y) for x, y in zip(a, b))
                print(f"{f'{bits}-bit {name}':<20}{orv_time:>11.2f}{tificc_time:>10.2f}{orv_time / tificc_time:>7.2f}"
                      f"{os.path.getsize(ours) / 1e6:>13.1f}{os.path.getsize(theirs) / 1e6:>11.1f}{difference:>10}")
            os.remove(single)


if __name__ == "__main__":
    main()
