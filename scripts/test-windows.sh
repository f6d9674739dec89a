#!/usr/bin/env bash
# The Windows suites on a Debian machine: installs the mingw-w64 tool chains
# and Wine where missing, cross-builds libdravport.dll with its tests and
# runs them under Wine, first as a 32-bit DLL (build-win32, Wine's 32-bit
# loader), then as a 64-bit DLL (build-win64, wine64). Each build directory
# has a Wine prefix of its own.
#
# What runs depends on what this machine can do, found out by trying, not
# guessed: where the kernel cannot execute 32-bit x86 programs, 32-bit Wine
# cannot run either; the 32-bit DLL is still cross-built and its export
# directory checked against the export table, and one line says that its
# Wine run was skipped and why. The 64-bit suite runs in any case. Any real
# failure still fails.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD32="${DRAVPORT_WIN32_BUILD_DIR:-$ROOT/build-win32}"
BUILD64="${DRAVPORT_WIN64_BUILD_DIR:-$ROOT/build-win64}"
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

# configure BUILD TRIPLE: the build directory for the mingw-w64 tool chain
# of TRIPLE, with the tests.
configure() {
  echo "== configuring in $1"
  cmake -S "$ROOT" -B "$1" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$2.cmake" \
    -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" \
    -DBUILD_TESTING=ON >/dev/null
}

# The Wine server's command: the wrapper where there is one, else the
# 64-bit server itself (it serves 32-bit and 64-bit programs alike).
wineserver_command() {
  local c
  for c in wineserver /usr/lib/wine/wineserver /usr/lib/wine/wineserver64; do
    if command -v "$c" >/dev/null; then
      command -v "$c"
      return 0
    fi
  done
  echo "no Wine server found" >&2
  return 1
}

# failed_names FILE: the names of the tests a ctest list of failures holds,
# on one line.
failed_names() { cut -d: -f2 "$1" | paste -sd' '; }

# failure_lines LOG: the lines of a ctest log that say how its tests failed.
failure_lines() { grep -E 'Failure|FAILED|Expected|Which is|Value of|Actual|error' "$1" | head -n 80; }

# run_suite BUILD WINE PREFIX: builds everything in BUILD and runs the whole
# suite under the Wine loader WINE with the prefix PREFIX (made once,
# quietly). Fails when the build fails, else returns ctest's status. (Run
# in a condition, where the shell's -e does not act: each step says so.)
run_suite() (
  local build=$1 wine=$2 server status=0
  export WINEPREFIX=$3
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  server="$(wineserver_command)"
  export WINESERVER=$server
  mkdir -p "$build"
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "== making the Wine prefix $WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1 || return 1
    "$server" -w
  fi
  echo "== building in $build"
  cmake --build "$build" -j "$JOBS" || return 1
  echo "== testing under $(basename "$wine")"
  cd "$build" || return 1
  rm -f Testing/Temporary/FirstRun.log Testing/Temporary/FirstRunFailed.log
  # The Wine server and the prefix's own programs started once, before the
  # tests and with no test's output attached: started by a test, they would
  # hold that test's output open after it ends, and the test would seem to
  # hang. The server stays until the end (-p), when it is stopped.
  "$server" -p </dev/null >/dev/null 2>&1 || true  # already running: kept
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
  ctest --output-on-failure -j "$JOBS" --timeout 300 || status=$?
  # Now and then a test fails under Wine for Wine's own reasons, never on
  # Linux: it has handed an x87 trap over without the unit's saved state
  # (the x87 trap test failed so in a few of many runs, alone or not), and
  # a unit test that starts two dozen processes failed once, with many
  # other tests running, in a way that no later run showed again. The
  # failed tests then run once more, alone: where all of
  # them pass, the suite passes. The first run's failure lines are printed
  # last either way, where the end of a long log shows them.
  if ((status != 0)) && [[ -s Testing/Temporary/LastTestsFailed.log ]]; then
    failed="$(failed_names Testing/Temporary/LastTestsFailed.log)"
    cp Testing/Temporary/LastTest.log Testing/Temporary/FirstRun.log
    cp Testing/Temporary/LastTestsFailed.log Testing/Temporary/FirstRunFailed.log
    echo "== failed under Wine: $failed; once more, alone"
    ctest --output-on-failure --timeout 300 --rerun-failed && status=0
    echo "== what the failed tests printed in the first run (Testing/Temporary/FirstRun.log):"
    failure_lines Testing/Temporary/FirstRun.log
    if ((status == 0)); then
      echo "== passed alone: $failed"
    else
      echo "== what they printed alone (Testing/Temporary/LastTest.log):"
      failure_lines Testing/Temporary/LastTest.log
    fi
  fi
  "$server" -k 2>/dev/null || true
  return $status
)

status=0
summary=()

# summarize LABEL BUILD STATUS: a line for the summary at the end, naming
# the tests that failed in the first run and those that failed again alone.
summarize() {
  local first="$2/Testing/Temporary/FirstRunFailed.log" last="$2/Testing/Temporary/LastTestsFailed.log"
  local line="$1: passed"
  if [[ -s "$first" ]]; then line+=" ($(failed_names "$first") failed in the first run and passed alone)"; fi
  if (($3 != 0)); then
    line="$1: FAILED (status $3)"
    if [[ -s "$first" ]]; then line+="; failed in the first run: $(failed_names "$first")"; fi
    if [[ -s "$last" ]]; then line+="; failed in the last run: $(failed_names "$last")"; fi
  fi
  summary+=("$line")
}

# run_and_summarize LABEL BUILD WINE PREFIX: run_suite, its line for the
# summary, and its failure kept in status.
run_and_summarize() {
  local rc=0
  run_suite "$2" "$3" "$4" || rc=$?
  summarize "$1" "$2" "$rc"
  ((rc == 0)) || status=$rc
}

# ---- 32 bits ---------------------------------------------------------------------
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
  configure "$BUILD32" i686-w64-mingw32
  run_and_summarize "32-bit suite under wine" "$BUILD32" "$(command -v wine)" "${WINEPREFIX:-$BUILD32/wineprefix}"
else
  configure "$BUILD32" i686-w64-mingw32
  echo "== building the 32-bit DLL"
  cmake --build "$BUILD32" -j "$JOBS" --target dravport
  echo "== checking the 32-bit DLL's export directory"
  (cd "$BUILD32" && ctest --output-on-failure -R '^exports\.directory$')
  echo "== skipped: the 32-bit Windows suite under Wine, because $no_i386"
fi

# ---- 64 bits ---------------------------------------------------------------------
# wine64 runs 64-bit programs on a 64-bit kernel without any 32-bit support.
install_packages binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 gfortran-mingw-w64-x86-64 wine64
configure "$BUILD64" x86_64-w64-mingw32
wine64="$(sed -n 's/^DRAVPORT_WINE:FILEPATH=//p' "$BUILD64/CMakeCache.txt")"
run_and_summarize "64-bit suite under wine64" "$BUILD64" "$wine64" "$BUILD64/wineprefix"
printf '== %s\n' "${summary[@]}"
exit $status
