#!/bin/sh
# Builds the release and the sanitizer configuration and runs every test in both.
# Servers that tests need are started and stopped by the tests' own CTest fixtures.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)
for preset in release asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done
