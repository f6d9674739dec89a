#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages only), configures
# and builds. Sourced by demo.sh and test.sh; safe to run again.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  cmake ninja-build g++ gfortran pkg-config file binutils
  flang-19                   # the Fortran programs built by LLVM flang too
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev faketime tzdata
  clang libclang-rt-14-dev   # the libFuzzer harnesses of fuzz/
)

source "$ROOT/scripts/packages.sh"
install_packages "${PACKAGES[@]}"

echo "== configuring in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
echo "== building"
cmake --build "$BUILD" -j "$(nproc)"
