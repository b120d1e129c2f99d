#!/bin/sh
# Installs every Debian package the build, the tests and the S3 test server need.
# Shared by the README's commands and by CI; safe to run again.
set -eu
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
  build-essential cmake pkgconf git ca-certificates \
  qtbase5-dev libxerces-c-dev zlib1g-dev liblcms2-dev liblcms2-utils \
  libboost-dev libboost-filesystem-dev libboost-system-dev libboost-thread-dev \
  libtiff-dev libtiff-tools duktape-dev libcli11-dev nlohmann-json3-dev googletest libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev fonts-dejavu-core libgs-common \
  radosgw ceph-mon ceph-osd uuid-runtime curl openssl python3 python3-botocore
