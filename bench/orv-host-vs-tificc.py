#!/usr/bin/env python3
"""orv-host filter against Little CMS's own tificc on the same 4096 x 4096 images.

Converts CMYK images from ISO Coated v2 to the sample uncoated profile (relative
colorimetric with black-point compensation, samples/profiles/CMYK2CMYK.vz4x) and RGB images
from sRGB to ISO Coated v2 (perceptual, samples/profiles/RGB2CMYK.vz4x, `--case
rgb-to-cmyk`), each at 8 and 16 bits, uncompressed and Deflate with the predictor, in strips
of 16 rows and tagged with their source profile: once through the conversion filter in the
stand-in host and once with tificc. Prints the median wall time of five runs of each, the
programs taking turns, the median of their paired ratios (the goal is at most 0.7), the
largest peak memory of each process, the output sizes and how far the pixels differ (exact
at 8 bits; at 16 bits the host's 0..32768 samples round).

    bench/orv-host-vs-tificc.py [BUILD_DIR ...]

BUILD_DIR is build/release unless given. Several build folders (another checkout's, say)
are timed in turn with tificc, one row each per image, so that their ratios meet the same
load of the machine. The machine's processor count is printed first: the engine converts
on all of them, tificc on one.

Needs python3, tificc (liblcms2-utils) and tiffcp (libtiff-tools).
"""

import array
import json
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIDE = 4096
RUNS = 5
ICC = os.path.join(ROOT, "samples/icc")
PROFILES = os.path.join(ROOT, "samples/profiles")

# The two conversions: the image's colour space, what orv-host is given, what tificc is given.
CONVERSIONS = (
    ("CMYK", ["--profile", os.path.join(PROFILES, "CMYK2CMYK.vz4x")],
     ["-t1", "-b", "-i" + os.path.join(ICC, "ISOcoated_v2_300_bas.icc"),
      "-o" + os.path.join(ICC, "ORV_Sample_Uncoated.icc")]),
    ("RGB", ["--profile", os.path.join(PROFILES, "RGB2CMYK.vz4x"), "--case", "rgb-to-cmyk"],
     ["-t0", "-i" + os.path.join(ICC, "sRGB.icc"), "-o" + os.path.join(ICC, "ISOcoated_v2_300_bas.icc")]),
)
SOURCE_ICC = {"CMYK": os.path.join(ICC, "ISOcoated_v2_300_bas.icc"), "RGB": os.path.join(ICC, "sRGB.icc")}


def image_rows(bits, side=SIDE, seed=7, channels=4):
    """Smooth ramps in every channel with a little noise, as a scan would have: rows of
    interleaved samples (CMYK with 4 channels, RGB with 3), little-endian at 16 bits. The
    seed varies the noise."""
    top = (1 << bits) - 1
    ramp = [x * top // (side - 1) for x in range(side)]
    wave = ramp + ramp[::-1]
    wave = wave + wave
    rng = random.Random(seed)
    noise = bytes(rng.getrandbits(3) for _ in range(8209))
    sample_bytes = bits // 8
    row_bytes = side * channels * sample_bytes
    noise = noise * (row_bytes // len(noise) + 2)
    for y in range(side):
        planes = [ramp, [ramp[y]] * side, wave[(y * 7) % (2 * side):][:side]]
        if channels == 4:
            planes.append([v // 2 for v in (ramp[::-1] if (y // 64) % 2 else [top - ramp[y]] * side)])
        row = array.array("B" if bits == 8 else "H", bytes(row_bytes))
        for plane, values in enumerate(planes):
            row[plane::channels] = array.array(row.typecode, values)
        raw = row.tobytes()
        offset = (y * 131) % 4096
        mask = bytearray(noise[offset:offset + row_bytes])
        if bits == 16:
            mask[0::2] = bytes(row_bytes // 2)   # noise in the high bytes' low bits only
        yield (int.from_bytes(raw, "little") ^ int.from_bytes(bytes(mask), "little")).to_bytes(row_bytes, "little")


def write_tiff(path, bits, icc, side=SIDE, seed=7, channels=4):
    """An uncompressed TIFF of one strip, CMYK (4 channels) or RGB (3), with the ICC profile."""
    data = b"".join(image_rows(bits, side, seed, channels))
    data_offset = 8
    bits_offset = data_offset + len(data)
    icc_offset = bits_offset + 8
    ifd_offset = icc_offset + len(icc) + (len(icc) & 1)
    # (tag, type, count, value or offset): SHORT 3, LONG 4, UNDEFINED 7
    tags = [(256, 4, 1, side), (257, 4, 1, side), (258, 3, channels, bits_offset), (259, 3, 1, 1),
            (262, 3, 1, 5 if channels == 4 else 2), (273, 4, 1, data_offset), (277, 3, 1, channels),
            (278, 4, 1, side), (279, 4, 1, len(data)), (284, 3, 1, 1)]
    if channels == 4:
        tags.append((332, 3, 1, 1))
    tags.append((34675, 7, len(icc), icc_offset))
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
    os.remove(plain)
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


def largest_difference(a, b):
    """0 for equal samples, "size" for arrays of other lengths, else the largest difference."""
    if len(a) != len(b):
        return "size"
    return 0 if a == b else max(abs(x - y) for x, y in zip(a, b))


def launch(commands, at_once, environment):
    """Runs the commands, at_once of them at a time, each to a successful end; the time of
    the whole and each one's peak memory in MiB. What earlier runs left in the page cache
    is written to the disk first, outside the time: tificc leaves its output there, and the
    next run, which syncs its own, would otherwise wait for the disk to write both."""
    os.sync()
    began = time.perf_counter()
    running = {}
    peaks = []
    pending = list(commands)
    while pending or running:
        while pending and len(running) < at_once:
            process = subprocess.Popen(pending.pop(0), env=environment, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            running[process.pid] = process
        pid, status, usage = os.wait4(-1, 0)
        process = running.pop(pid)
        # Handed back, so that the process object does not wait for it once more.
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            return {"failed": " ".join(process.args), "status": process.returncode}
        peaks.append(usage.ru_maxrss / 1024)
    return {"seconds": time.perf_counter() - began, "peaks": peaks}


def serve_launches():
    """The launcher's own loop: a request a line on standard input, its answer a line on
    standard output."""
    for line in sys.stdin:
        request = json.loads(line)
        print(json.dumps(launch(request["commands"], request["at_once"], request["environment"])), flush=True)


class Launcher:
    """A small process of this script that starts the programs timed. The kernel counts
    into a program's peak memory the peak of the process that started it (the larger of
    the two stays across exec), and this script holds whole images; so it is made before
    any image is, and the programs are started from it."""

    def __init__(self):
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--launcher"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def run(self, commands, at_once, environment):
        self.process.stdin.write(json.dumps({"commands": commands, "at_once": at_once,
                                             "environment": environment}) + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if "failed" in answer:
            sys.exit(f"{answer['failed']} failed with exit status {answer['status']}")
        return answer["seconds"], answer["peaks"]


def one_after_another(commands):
    """A job: the commands in turn; its time is theirs together, its peak the largest one."""
    def job(launcher, environment):
        seconds, peaks = launcher.run(commands, 1, environment)
        return seconds, max(peaks)
    return job


def processors():
    return len(os.sched_getaffinity(0))


def all_at_once(commands):
    """A job: the commands run side by side, as many at a time as there are processors; its
    time is the whole, its peak the sum of the largest peaks that ran together."""
    def job(launcher, environment):
        at_once = min(processors(), len(commands))
        seconds, peaks = launcher.run(commands, at_once, environment)
        return seconds, sum(sorted(peaks)[-at_once:])
    return job


class Timing:
    """A job's wall times, round by round, and its largest peak memory in MiB."""

    def __init__(self):
        self.times = []
        self.peak = 0.0

    def median(self):
        return statistics.median(self.times)

    def ratio(self, other):
        """The median of this job's times over the other's, round by round."""
        return statistics.median(a / b for a, b in zip(self.times, other.times))


def in_turns(jobs, launcher, environment):
    """Runs the jobs RUNS rounds, taking turns, so that all meet the same load of the
    machine; the timing of each."""
    timings = [Timing() for _ in jobs]
    for _ in range(RUNS):
        for job, timing in zip(jobs, timings):
            elapsed, peak = job(launcher, environment)
            timing.times.append(elapsed)
            timing.peak = max(timing.peak, peak)
    return timings


def orv_host_programs():
    """orv-host of each build that the command line names (build/release unless it names
    one), once the tools that the comparison needs are there."""
    builds = sys.argv[1:] or [os.path.join(ROOT, "build/release")]
    for program in ("tificc", "tiffcp"):
        if not shutil.which(program):
            sys.exit(program + " is missing (tools/install-packages.sh installs it)")
    programs = [os.path.join(os.path.abspath(build), "bin/orv-host") for build in builds]
    for program in programs:
        if not os.access(program, os.X_OK):
            sys.exit(program + " is missing: build it first")
    return programs


def build_name(program, programs):
    """How a row names its build: nothing for one build, else its folder."""
    return "" if len(programs) == 1 else " " + os.path.dirname(os.path.dirname(program))


def main():
    programs = orv_host_programs()
    launcher = Launcher()
    print(f"{processors()} processors; median of {RUNS} runs, taking turns")
    print(f"{'image':<26}{'orv-host s':>11}{'tificc s':>10}{'ratio':>7}{'orv-host MiB':>14}{'tificc MiB':>12}"
          f"{'out MB':>8}{'tificc MB':>11}{'max diff':>10}  build")
    with tempfile.TemporaryDirectory(prefix="orv-host-vs-tificc-") as work:
        environment = dict(os.environ, ORV_SUPPORT_DIR=os.path.join(work, "support"), HOME=os.path.join(work, "home"))
        os.makedirs(os.path.join(work, "support/Profiles"))
        os.makedirs(os.path.join(work, "home"))
        for space, orv_options, tificc_options in CONVERSIONS:
            with open(SOURCE_ICC[space], "rb") as icc_file:
                icc = icc_file.read()
            for bits in (8, 16):
                single = os.path.join(work, f"single{bits}.tif")
                write_tiff(single, bits, icc, channels=4 if space == "CMYK" else 3)
                for name, compression in (("uncompressed", "none"), ("Deflate", "zip:2")):
                    image = os.path.join(work, f"{name}{bits}.tif")
                    subprocess.run(["tiffcp", "-c", compression, "-r", "16", single, image], check=True)
                    theirs = os.path.join(work, "tificc.tif")
                    ours = [os.path.join(work, f"orv-host-{i}.tif") for i in range(len(programs))]
                    jobs = [one_after_another([["tificc", f"-w{bits}", "-e"] + tificc_options + [image, theirs]])]
                    jobs += [one_after_another([[program, "filter"] + orv_options + [image, out]])
                             for program, out in zip(programs, ours)]
                    tificc, *orv_hosts = in_turns(jobs, launcher, environment)
                    reference = pixels(theirs, work)
                    first = None
                    for program, out, orv_host in zip(programs, ours, orv_hosts):
                        converted = pixels(out, work)
                        # Builds that wrote the same pixels differ from tificc alike.
                        if first is None or converted != first[0]:
                            first = (converted, largest_difference(converted, reference))
                        print(f"{f'{bits}-bit {space} {name}':<26}{orv_host.median():>11.2f}{tificc.median():>10.2f}"
                              f"{orv_host.ratio(tificc):>7.2f}{orv_host.peak:>14.0f}{tificc.peak:>12.0f}"
                              f"{os.path.getsize(out) / 1e6:>8.1f}{os.path.getsize(theirs) / 1e6:>11.1f}{first[1]:>10}"
                              f"{build_name(program, programs)}")
                    os.remove(image)
                os.remove(single)


if __name__ == "__main__":
    if sys.argv[1:] == ["--launcher"]:
        serve_launches()
    else:
        main()
