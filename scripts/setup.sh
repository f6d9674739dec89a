#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages only), configures
# build/ with the tests and benchmarks, and builds it. Sourced by test.sh;
# safe to run again.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_BUILD_DIR:-$ROOT/build}"

source "$ROOT/scripts/packages.sh"
install_packages "${LIBRARY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
install_offered_packages "${OPTIONAL_TEST_PACKAGES[@]}"

echo "== configuring in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" \
  -DBUILD_TESTING=ON -DDRAVPORT_BUILD_BENCH=ON >/dev/null
echo "== building"
cmake --build "$BUILD" -j "$(nproc)"
