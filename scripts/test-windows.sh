#!/usr/bin/env bash
# The Windows suite on a Debian machine: installs the mingw-w64 i686 tool
# chain where missing, cross-builds libdravport.dll with its tests into
# build-win32, and runs them under Wine.
#
# What runs depends on what this machine can do, found out by trying, not
# guessed: where the kernel cannot execute 32-bit x86 programs, 32-bit Wine
# cannot run either; the DLL is still cross-built and its export directory
# checked against the export table, and one line says that the Wine run was
# skipped and why. Any real failure still fails.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_WIN32_BUILD_DIR:-$ROOT/build-win32}"
JOBS="${DRAVPORT_JOBS:-$(nproc)}"
source "$ROOT/scripts/packages.sh"

# why_no_i386: prints nothing and succeeds where a 32-bit x86 program runs
# here; otherwise prints why not. The program is made on the spot with the
# host's own assembler and linker: it only exits with status 0.
why_no_i386() {
  local dir out rc=0
  dir="$(mktemp -d)"
  printf '.globl _start\n_start:\n  movl $1, %%eax\n  xorl %%ebx, %%ebx\n  int $0x80\n' >"$dir/exit0.s"
  if ! as --32 "$dir/exit0.s" -o "$dir/exit0.o" 2>"$dir/err" ||
    ! ld -m elf_i386 "$dir/exit0.o" -o "$dir/exit0" 2>>"$dir/err"; then
    echo "no 32-bit x86 program could be made to try ($(head -n 1 "$dir/err"))"
    rm -rf "$dir"
    return 1
  fi
  out="$("$dir/exit0" 2>&1)" || rc=$?
  rm -rf "$dir"
  ((rc == 0)) && return 0
  # The shell's own words for a program the kernel refuses ("cannot execute
  # binary file: Exec format error"), without the file's name.
  echo "the kernel does not execute 32-bit x86 programs (status $rc${out:+: ${out##*: }})"
  return 1
}

packages=(cmake ninja-build binutils binutils-mingw-w64-i686
  g++-mingw-w64-i686 gfortran-mingw-w64-i686 googletest)
install_packages "${packages[@]}"

if no_i386="$(why_no_i386)"; then
  # wine32 is an i386 package.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "== adding the i386 architecture (for wine32)"
    if [[ $(id -u) -ne 0 ]]; then sudo dpkg --add-architecture i386; else dpkg --add-architecture i386; fi
  fi
  install_packages wine wine32:i386
  run_wine=1
else
  run_wine=0
fi

echo "== configuring in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" \
  -DBUILD_TESTING=ON >/dev/null

if ((!run_wine)); then
  echo "== building the DLL"
  cmake --build "$BUILD" -j "$JOBS" --target dravport
  echo "== checking the DLL's export directory"
  (cd "$BUILD" && ctest --output-on-failure -R '^exports\.directory$')
  echo "== skipped: the 32-bit Windows suite under Wine, because $no_i386"
  exit 0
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
