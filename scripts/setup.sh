#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages only), configures
# and builds. Sourced by demo.sh and test.sh; safe to run again.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  cmake ninja-build g++ gfortran pkg-config file binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev faketime
  clang libclang-rt-14-dev   # the libFuzzer harnesses of fuzz/
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "== configuring in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
echo "== building"
cmake --build "$BUILD" -j "$(nproc)"
