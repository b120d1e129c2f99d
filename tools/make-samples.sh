#!/bin/sh
# Makes the samples under samples/ (see samples/README.md):
#   tools/make-samples.sh BIN_DIR           the ICC profiles that Little CMS makes, then every
#                                           conversion profile of samples/profiles
#   tools/make-samples.sh --check BIN_DIR   makes the conversion profiles in a temporary
#                                           folder and fails unless they equal the committed ones
# BIN_DIR holds the built orv-sample-profiles and vz4x-make (build/release/bin).
set -eu
cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = "--check" ]; then check=true; shift; fi
if [ $# -ne 1 ]; then
  echo "Usage: tools/make-samples.sh [--check] BIN_DIR" >&2
  exit 2
fi
bin=$1
icc=samples/icc
press=$icc/ISOcoated_v2_300_bas.icc

if $check; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
else
  "$bin/orv-sample-profiles" "$press" "$icc"
  out=samples/profiles
fi

profile() {
  name=$1; shift
  "$bin/vz4x-make" --output "$out/$name.vz4x" "$@"
}

profile RGB2CMYK --type RGB2CMYK --description "sRGB to ISO Coated v2, perceptual" \
  --source $icc/sRGB.icc --target "$press" --intent Perceptual
profile SeparateRGB --type SeparateRGB --description "sRGB separation for uncoated paper" \
  --source $icc/sRGB.icc --target $icc/ORV_Sample_Uncoated.icc --intent RelativeColorimetric --black-point-compensation
profile CMYK2RGB --type CMYK2RGB --description "ISO Coated v2 to sRGB" \
  --source "$press" --target $icc/sRGB.icc --intent RelativeColorimetric
profile CMYK2CMYK --type CMYK2CMYK --description "ISO Coated v2 to uncoated paper" \
  --source "$press" --target $icc/ORV_Sample_Uncoated.icc --intent RelativeColorimetric --black-point-compensation
profile Reseparation --type CMYK2CMYK --description "Reseparation for ISO Coated v2" \
  --source "$press" --target "$press" --intent Perceptual
profile UCRAndGCR --type UCRAndGCR --description "Medium GCR for ISO Coated v2" \
  --device-link $icc/ORV_ISOcoated_GCR_Medium_link.icc \
  --source-name "ISO Coated v2 300% (basICColor)" --target "$press"
profile TessavorOffset --type TessavorOffset --description "Ink saving for ISO Coated v2 offset" \
  --device-link $icc/ORV_ISOcoated_GCR_Maximum_link.icc \
  --source-name "ISO Coated v2 300% (basICColor)" --target "$press"
profile TessavorGravure --type TessavorGravure --description "Ink saving for uncoated paper" \
  --device-link $icc/ORV_Sample_Uncoated_GCR_Maximum_link.icc \
  --source-name "ORV Sample Uncoated (Little CMS)" --target $icc/ORV_Sample_Uncoated.icc
# Not supported by the command: a proofing type, and an output side named as RGB.
profile RGBProofing --type RGBProofing --description "Uncoated proof of sRGB" \
  --source $icc/sRGB.icc --target $icc/ORV_Sample_Uncoated.icc --intent AbsoluteColorimetric
profile NonCMYKOutput --type CMYK2RGB --description "Uncoated paper to sRGB, output named Red, Green, Blue" \
  --source $icc/ORV_Sample_Uncoated.icc --target $icc/sRGB.icc --intent Perceptual --target-colorants Red,Green,Blue

if $check; then
  diff -r samples/profiles "$out"
  echo "The conversion profiles of samples/profiles are those that vz4x-make makes."
fi
