#!/usr/bin/env python3
"""Makes the seed corpus of the descriptor harness (fuzz/host/descriptors): descriptors in
the host's byte form (a magic word, the item count, then per item its key, a type tag and
the value, integers little-endian) as orv-host convert --record writes them, with values
of every type and nesting, and a few byte forms that are refused.

    fuzz/host/make-descriptor-corpus.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "descriptors")

ENUMERATED, STRING, FLOAT, BOOLEAN, INTEGER, UNIT_FLOAT, OBJECT, LIST, REFERENCE, ALIAS = range(10)
ENUMERATED_FORM, INDEX_FORM, PROPERTY_FORM = range(3)


def four(text):
    return struct.unpack(">I", text.encode("latin-1"))[0]


def u32(value):
    return struct.pack("<I", value)


def text(value):
    raw = value if isinstance(value, bytes) else value.encode()
    return u32(len(raw)) + raw


def value(tag, payload):
    return bytes([tag]) + payload


def descriptor(items):
    return u32(len(items)) + b"".join(u32(four(key)) + item for key, item in items)


def handle(items):
    return u32(four("ORVD")) + descriptor(items)


def reference(parts):
    return u32(len(parts)) + b"".join(bytes([form]) + struct.pack("<IIII", four(cls), kind, val, index)
                                      for form, cls, kind, val, index in parts)


def main():
    os.makedirs(CORPUS, exist_ok=True)
    false, true = value(BOOLEAN, b"\0"), value(BOOLEAN, b"\1")
    recorded = [("Pfnm", value(STRING, text("CMYK2CMYK.vz4x"))), ("Ppth", value(STRING, text(""))),
                ("Incs", value(STRING, text(""))), ("Otcs", value(STRING, text(""))), ("Ucpf", false),
                ("Ricc", false), ("Phdn", true), ("Plkd", false), ("Upcr", false)]
    target = reference([(ENUMERATED_FORM, "Lyr ", four("Ordn"), four("Trgt"), 0), (INDEX_FORM, "Dcmn", 0, 0, 2),
                        (PROPERTY_FORM, "Prpr", 0, four("NmbL"), 0)])
    inner = descriptor([("Top ", value(UNIT_FLOAT, u32(four("#Pxl")) + struct.pack("<d", 12.5))),
                        ("Left", value(FLOAT, struct.pack("<d", -0.0)))])
    every = [("Cmd ", value(ENUMERATED, u32(four("TCmd")) + u32(four("Writ")))),
             ("Pfnm", value(STRING, text(b"/a/b\0c/\xc3\xbc.vz4x"))),
             ("setK", value(FLOAT, struct.pack("<d", float("inf")))),
             ("maxK", true), ("DocI", value(INTEGER, struct.pack("<i", -2**31))),
             ("T   ", value(OBJECT, u32(four("Rctn")) + inner)),
             ("null", value(LIST, u32(3) + value(INTEGER, u32(7)) + value(STRING, text("x"))
                            + value(LIST, u32(1) + value(ALIAS, text("/tmp/a.vz4x"))))),
             ("Trgt", value(REFERENCE, target)), ("jsCt", value(ALIAS, text("/Plug-ins/GetSelection.js")))]
    nested = value(INTEGER, u32(1))
    for _ in range(16):
        nested = value(OBJECT, u32(four("Objc")) + descriptor([("in  ", nested)]))
    seeds = {
        "recorded.bin": handle(recorded),
        "every-type.bin": handle(every),
        "empty.bin": handle([]),
        "nested.bin": handle([("out ", nested)]),
        "duplicate-key.bin": handle(recorded + [("Pfnm", value(STRING, text("again")))]),
        "cut-short.bin": handle(recorded)[:-3],
        "boolean-of-two.bin": handle([("Upcr", value(BOOLEAN, b"\2"))]),
    }
    for name, data in seeds.items():
        with open(os.path.join(CORPUS, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
