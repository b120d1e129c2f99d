#!/usr/bin/env python3
"""Writes the offline catalog of the sample profiles into samples/support/.

The vendor catalog "ConversionPluginData.xml" lists every sample conversion profile that
the command supports with the values and the size of its file, dated as the version stamp
"current_version.txt" is; "ProfileAliases.xml" maps common names of the sample's ICC
profiles to those the catalog uses. `orv-host convert --offline` copies them, with the
listed profiles, into its support folder.

    tools/make-sample-catalog.py            writes the three files
    tools/make-sample-catalog.py --check    fails unless the committed files are what it writes
"""

import base64
import os
import sys
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROFILES = os.path.join(ROOT, "samples", "profiles")
SUPPORT = os.path.join(ROOT, "samples", "support")
# The catalog's date, in the form "yyyyMMddhhmmss".
CATALOG_DATE = "20240601120000"
# The sample profiles of the types the command converts with (not RGBProofing, nor the
# profile whose output side is named as RGB).
LISTED = ["RGB2CMYK", "SeparateRGB", "CMYK2RGB", "CMYK2CMYK", "Reseparation", "UCRAndGCR", "TessavorOffset",
          "TessavorGravure"]
RGB_SOURCE_TYPES = {"SeparateRGB", "RGB2CMYK", "RGBProofing", "OptimizeRGB", "RGB2RGB"}
RGB_TARGET_TYPES = {"CMYK2RGB", "RGB2RGB"}
ALIASES = [
    ("sRGB IEC61966-2.1", "sRGB built-in"),
    ("ISO Coated v2 300% (ECI)", "ISO Coated v2 300% (basICColor)"),
    ("Coated FOGRA39 (ISO 12647-2:2004)", "ISO Coated v2 300% (basICColor)"),
]


def icc_side(root, side, profile_type):
    """File name, description and colour space of one side's ICC profile: the colour space
    from the profile's own header where the file carries it, else from the profile type."""
    icc = root.find(side + "/ICCProfile")
    url = (icc.findtext("URL") or "") if icc is not None else ""
    description = (icc.findtext("ICCDescTag") or "") if icc is not None else ""
    data = "".join((icc.findtext("Data") or "").split()) if icc is not None else ""
    if data:
        space = base64.b64decode(data)[16:20].decode("ascii").strip()
    else:
        rgb = profile_type in (RGB_SOURCE_TYPES if side == "Source" else RGB_TARGET_TYPES)
        space = "RGB" if rgb else "CMYK"
    return url.rsplit("/", 1)[-1], description, space


def entry(name):
    path = os.path.join(PROFILES, name + ".vz4x")
    root = ElementTree.parse(path).getroot()
    profile_type = root.findtext("VZ4ProfileType")
    source = icc_side(root, "Source", profile_type)
    target = icc_side(root, "Target", profile_type)
    attributes = [("URL", name + ".vz4x"), ("FileSize", str(os.path.getsize(path))),
                  ("ICCSourceURL", source[0]), ("ICCSourceDescription", source[1]), ("ICCSourceColorSpace", source[2]),
                  ("ICCTargetURL", target[0]), ("ICCTargetDescription", target[1]), ("ICCTargetColorSpace", target[2]),
                  ("Description", root.findtext("Description") or ""), ("VZ4ProfileType", profile_type)]
    return "    <VZ4Profile" + "".join(f" {key}={quoteattr(value)}" for key, value in attributes) + "/>\n"


def files():
    catalog = ('<?xml version="1.0" encoding="UTF-8"?>\n<VZ4Profiles>\n'
               f'    <TimeStamp Date="{CATALOG_DATE}"/>\n' + "".join(entry(name) for name in LISTED) + "</VZ4Profiles>\n")
    aliases = ('<?xml version="1.0" encoding="UTF-8"?>\n<ProfileAliases>\n'
               + "".join(f"    <Original name={quoteattr(original)}>\n        <Alias name={quoteattr(alias)}/>\n"
                         "    </Original>\n" for original, alias in ALIASES) + "</ProfileAliases>\n")
    return {"ConversionPluginData.xml": catalog, "ProfileAliases.xml": aliases,
            "current_version.txt": CATALOG_DATE + "\n"}


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit(__doc__)
    stale = []
    for name, text in files().items():
        path = os.path.join(SUPPORT, name)
        if check:
            with open(path, encoding="utf-8") as committed:
                if committed.read() != text:
                    stale.append(name)
        else:
            os.makedirs(SUPPORT, exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
    if stale:
        sys.exit("samples/support: " + ", ".join(stale) + " differ from what tools/make-sample-catalog.py writes")


if __name__ == "__main__":
    main()
