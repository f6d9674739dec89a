#!/usr/bin/env bash
# The Windows suite on a Debian machine: installs the mingw-w64 i686 tool
# chain and Wine (with the i386 architecture) where missing, cross-builds
# libdravport.dll with its tests into build-win32, and runs them under Wine.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_WIN32_BUILD_DIR:-$ROOT/build-win32}"
JOBS="${DRAVPORT_JOBS:-$(nproc)}"

PACKAGES=(
  cmake ninja-build binutils-mingw-w64-i686
  g++-mingw-w64-i686 gfortran-mingw-w64-i686 googletest
  wine wine32:i386
)

if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "== adding the i386 architecture (for wine32)"
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif [[ -n "${need_update:-}" ]]; then
  $SUDO apt-get update -qq
fi

# A Wine prefix of the build's own, made once, quietly.
export WINEPREFIX="${WINEPREFIX:-$BUILD/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$BUILD"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "== making the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

echo "== configuring in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" \
  -DDRAVPORT_BUILD_BENCH=OFF >/dev/null
echo "== building"
cmake --build "$BUILD" -j "$JOBS"
echo "== testing under Wine"
cd "$BUILD"
# The Wine server and the prefix's own programs started once, before the
# tests and with no test's output attached: started by a test, they would
# hold that test's output open after it ends, and the test would seem to
# hang. The server stays until the end (-p), when it is stopped.
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running: kept
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
status=0
ctest --output-on-failure -j "$JOBS" --timeout 300 || status=$?
wineserver -k 2>/dev/null || true
exit $status
