#!/bin/sh
# The conversion filter on its own: converts the sample CMYK image (ISO Coated v2) for uncoated paper
# through the filter plug-in in the stand-in host, with the conversion profile CMYK2CMYK.
#   tools/convert-sample.sh [BUILD_DIR [OUT.tif]]
# BUILD_DIR is build/release unless given; OUT.tif is BUILD_DIR/samples/ORV_Sample_Uncoated.tif.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
output=${2:-$build/samples/ORV_Sample_Uncoated.tif}
mkdir -p "$(dirname "$output")"
"$build/bin/orv-host" filter --profile "$root/samples/profiles/CMYK2CMYK.vz4x" \
  "$root/samples/images/ORV_Sample_ISOcoated.tif" "$output"
echo "Converted samples/images/ORV_Sample_ISOcoated.tif for uncoated paper: $output"
