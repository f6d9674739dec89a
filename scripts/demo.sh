#!/usr/bin/env bash
# Fresh machine to demo: installs what the library needs where missing, builds
# the library and the example program (nothing else), and runs it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_BUILD_DIR:-$ROOT/build}"
source "$ROOT/scripts/packages.sh"
install_packages "${LIBRARY_PACKAGES[@]}"
echo "== configuring in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
echo "== building the library and the demo"
cmake --build "$BUILD" -j "$(nproc)" --target demo
echo "== running examples/demo.f90 (arguments: alpha 'two words' 42)"
echo
"$BUILD/examples/demo" alpha "two words" 42
