#!/usr/bin/env python3
"""orv-host convert of a layered CMYK document against tificc on its layer files.

Makes a document of 10 layers of 2048 x 2048 8-bit CMYK (Deflate with the predictor, strips
of 16 rows, tagged with ISO Coated v2), each with ramps and noise of its own, and converts
it once with the whole conversion command in the stand-in host (`orv-host convert
--offline --profile CMYK2CMYK.vz4x`: Qt's start, the offline catalog's load, the document
scripts, ten filter runs and the layer files written, all in one process) and once with
tificc, Little CMS's own tool, run on each of the 10 layer files in turn (ISO Coated v2 to
the sample uncoated profile, relative colorimetric with black-point compensation, as the
conversion profile says). Prints the best wall time of five runs of each, the two taking
turns, their ratio (the goal is at most 1.5) and how far the pixels differ.

    bench/orv-host-convert-vs-tificc.py [BUILD_DIR]      BUILD_DIR is build/release unless given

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


def filter_benchmark():
    """The image, pixel and timing helpers of the filter's comparison with tificc."""
    spec = importlib.util.spec_from_file_location("orv_host_vs_tificc", os.path.join(HERE, "orv-host-vs-tificc.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write_document(work, shared, icc):
    """The layer files and the manifest that lists them from the bottom up."""
    layers = []
    for index in range(LAYERS):
        single = os.path.join(work, "single.tif")
        shared.write_tiff(single, 8, icc, SIDE, seed=index)
        name = f"layer-{index + 1:02}.tif"
        subprocess.run(["tiffcp", "-c", "zip:2", "-r", "16", single, os.path.join(work, name)], check=True)
        os.remove(single)
        layers.append({"name": "Background" if index == 0 else f"Layer {index}", "kind": "pixels", "file": name,
                       "background": index == 0})
    shutil.copyfile(SOURCE_ICC, os.path.join(work, "document.icc"))
    manifest = {"format": "orv-layered-document", "version": 1, "mode": "CMYK", "depth": 8, "width": SIDE,
                "height": SIDE, "profile": "document.icc", "layers": layers}
    with open(os.path.join(work, "document.json"), "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=2)
    return [layer["file"] for layer in layers]


def main():
    shared = filter_benchmark()
    orv_host = shared.orv_host_program()
    with open(SOURCE_ICC, "rb") as icc_file:
        icc = icc_file.read()
    with tempfile.TemporaryDirectory(prefix="orv-host-convert-vs-tificc-") as work:
        files = write_document(work, shared, icc)
        converted = os.path.join(work, "converted")
        os.makedirs(converted)
        ours = [[orv_host, "convert", "--offline", "--profile", "CMYK2CMYK.vz4x", os.path.join(work, "document.json"),
                 os.path.join(converted, "document.json")]]
        theirs = [["tificc", "-w8", "-t1", "-b", "-e", "-i" + SOURCE_ICC, "-o" + TARGET_ICC, os.path.join(work, name),
                   os.path.join(converted, "tificc-" + name)] for name in files]
        orv_time, tificc_time = shared.best_times([ours, theirs], dict(os.environ))
        difference = 0
        for index, name in enumerate(files):
            a = shared.pixels(os.path.join(converted, f"document-{index + 1:02}.tif"), work)
            b = shared.pixels(os.path.join(converted, "tificc-" + name), work)
            if len(a) != len(b):
                sys.exit(f"{name}: the two conversions differ in size")
            if a != b:
                difference = max(difference, max(abs(x - y) for x, y in zip(a, b)))
        print(f"{LAYERS} layers of {SIDE} x {SIDE} 8-bit CMYK, Deflate: orv-host convert {orv_time:.2f} s, "
              f"tificc {tificc_time:.2f} s, ratio {orv_time / tificc_time:.2f} (goal at most 1.5), "
              f"largest pixel difference {difference}")


if __name__ == "__main__":
    main()
