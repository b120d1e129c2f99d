#!/usr/bin/env python3
"""orv-host convert of a layered CMYK document against tificc on its layer files.

Makes a document of 10 layers of 2048 x 2048 CMYK, at 8 bits and at 16 bits, each layer
with ramps and noise of its own, tagged with ISO Coated v2 and written as the host writes
a layered document's layers (Deflate with the predictor, strips of about 8 KiB), so that
tificc, which keeps its input's strips, writes files of the same form as orv-host. It
converts it once with the whole conversion command in the stand-in host (`orv-host convert
--offline --profile CMYK2CMYK.vz4x --replace-icc`: Qt's start, the offline catalog's load,
the document scripts, ten filter runs and the layer files read and written, all in one
process; the target profile assigned, so that the files embed the profile tificc embeds) and
with tificc, Little CMS's own tool, on the 10 layer files (ISO Coated v2 to the sample
uncoated profile, relative colorimetric with black-point compensation, as the conversion
profile says): one file after another, and all at once, as many at a time as there are
processors, as a one-line script would run them. Prints the median wall time of five runs
of each, taking turns, the medians of orv-host's paired ratios to both tificc
runs (the goal is at most 0.6 against the one after another), the peak memory (of the
largest process; of those that ran together for the parallel run), the output sizes and
how far the pixels differ.

    bench/orv-host-convert-vs-tificc.py [BUILD_DIR ...]

BUILD_DIR is build/release unless given; several are timed in turn, one row each.

Needs python3, tificc (liblcms2-utils) and tiffcp (libtiff-tools).
"""

import importlib.util
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LAYERS = 10
SIDE = 2048
SOURCE_ICC = os.path.join(ROOT, "samples/icc/ISOcoated_v2_300_bas.icc")
TARGET_ICC = os.path.join(ROOT, "samples/icc/ORV_Sample_Uncoated.icc")
# The strips of the layer files that the host writes: as many rows as fit in 8 KiB, at
# least one (libtiff's default strip size).
STRIP_BYTES = 8192


def filter_benchmark():
    """The image, pixel, timing and build helpers of the filter's comparison with tificc."""
    spec = importlib.util.spec_from_file_location("orv_host_vs_tificc", os.path.join(HERE, "orv-host-vs-tificc.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write_document(folder, shared, icc, bits):
    """The layer files and the manifest that lists them from the bottom up."""
    rows_per_strip = max(1, STRIP_BYTES // (SIDE * 4 * bits // 8))
    layers = []
    for index in range(LAYERS):
        single = os.path.join(folder, "single.tif")
        shared.write_tiff(single, bits, icc, SIDE, seed=index)
        name = f"layer-{index + 1:02}.tif"
        subprocess.run(["tiffcp", "-c", "zip:2", "-r", str(rows_per_strip), single, os.path.join(folder, name)],
                       check=True)
        os.remove(single)
        layers.append({"name": "Background" if index == 0 else f"Layer {index}", "kind": "pixels", "file": name,
                       "background": index == 0})
    shutil.copyfile(SOURCE_ICC, os.path.join(folder, "document.icc"))
    manifest = {"format": "orv-layered-document", "version": 1, "mode": "CMYK", "depth": bits, "width": SIDE,
                "height": SIDE, "profile": "document.icc", "layers": layers}
    with open(os.path.join(folder, "document.json"), "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=2)
    return [layer["file"] for layer in layers]


def total_size(paths):
    return sum(os.path.getsize(path) for path in paths) / 1e6


def main():
    shared = filter_benchmark()
    programs = shared.orv_host_programs()
    launcher = shared.Launcher()
    with open(SOURCE_ICC, "rb") as icc_file:
        icc = icc_file.read()
    print(f"{LAYERS} layers of {SIDE} x {SIDE} CMYK, Deflate; {shared.processors()} processors; "
          f"median of {shared.RUNS} runs, taking turns")
    print(f"{'document':<10}{'orv-host s':>11}{'tificc s':>10}{'ratio':>7}{'parallel s':>12}{'ratio':>7}"
          f"{'orv-host MiB':>14}{'tificc MiB':>12}{'parallel MiB':>14}{'out MB':>8}{'tificc MB':>11}{'max diff':>10}"
          f"  build")
    for bits in (8, 16):
        with tempfile.TemporaryDirectory(prefix="orv-host-convert-vs-tificc-") as work:
            files = write_document(work, shared, icc, bits)
            tificc = [["tificc", f"-w{bits}", "-t1", "-b", "-e", "-i" + SOURCE_ICC, "-o" + TARGET_ICC,
                       os.path.join(work, name), os.path.join(work, "tificc-" + name)] for name in files]
            outputs = [os.path.join(work, f"converted-{i}") for i in range(len(programs))]
            jobs = [shared.one_after_another(tificc), shared.all_at_once(tificc)]
            for program, output in zip(programs, outputs):
                os.makedirs(output)
                jobs.append(shared.one_after_another([[program, "convert", "--offline", "--profile", "CMYK2CMYK.vz4x",
                                                       "--replace-icc",
                                                       os.path.join(work, "document.json"),
                                                       os.path.join(output, "document.json")]]))
            sequential, parallel, *orv_hosts = shared.in_turns(jobs, launcher, dict(os.environ))
            theirs = [os.path.join(work, "tificc-" + name) for name in files]
            for program, output, orv_host in zip(programs, outputs, orv_hosts):
                ours = [os.path.join(output, f"document-{index + 1:02}.tif") for index in range(len(files))]
                difference = 0
                for a, b in zip(ours, theirs):
                    layer = shared.largest_difference(shared.pixels(a, work), shared.pixels(b, work))
                    if layer == "size":
                        sys.exit(f"{a}: the two conversions differ in size")
                    difference = max(difference, layer)
                print(f"{f'{bits}-bit':<10}{orv_host.median():>11.2f}{sequential.median():>10.2f}"
                      f"{orv_host.ratio(sequential):>7.2f}{parallel.median():>12.2f}{orv_host.ratio(parallel):>7.2f}"
                      f"{orv_host.peak:>14.0f}{sequential.peak:>12.0f}{parallel.peak:>14.0f}"
                      f"{total_size(ours):>8.1f}{total_size(theirs):>11.1f}{difference:>10}"
                      f"{shared.build_name(program, programs)}")


if __name__ == "__main__":
    main()
