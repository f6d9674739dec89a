#!/usr/bin/env bash
# The 64-bit ARM Linux suite on a Debian machine: installs the aarch64 cross
# tool chain, ICU for arm64 (Debian's multiarch) and qemu-user where
# missing, cross-builds the library with its unit tests, C programs and
# Fortran programs into build-aarch64, and runs them under qemu-aarch64.
#
# Whether this machine can run aarch64 programs is found out by running a
# tiny one under qemu-aarch64, not guessed; where it cannot, one line says
# so and why, and the suite is skipped. Any real failure still fails.
#
# Tests that start another aarch64 program themselves (exec) need the
# kernel to hand such programs to qemu (binfmt_misc); where it does not,
# they are left out, each with its reason.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_AARCH64_BUILD_DIR:-$ROOT/build-aarch64}"
JOBS="${DRAVPORT_JOBS:-$(nproc)}"
source "$ROOT/scripts/packages.sh"

as_root() { if [[ $(id -u) -ne 0 ]]; then sudo "$@"; else "$@"; fi; }

install_packages cmake ninja-build googletest qemu-user \
  g++-aarch64-linux-gnu gfortran-aarch64-linux-gnu
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "== adding the arm64 architecture (for ICU and the run-time libraries)"
  as_root dpkg --add-architecture arm64
  as_root apt-get update -qq
fi
install_packages libicu-dev:arm64 libstdc++6:arm64 libgfortran5:arm64

# why_no_aarch64: prints nothing and succeeds where an aarch64 program runs
# here under qemu; otherwise prints why not.
why_no_aarch64() {
  local dir out rc=0
  dir="$(mktemp -d)"
  printf 'int main(void) { return 0; }\n' >"$dir/exit0.c"
  if ! aarch64-linux-gnu-gcc "$dir/exit0.c" -o "$dir/exit0" 2>"$dir/err"; then
    echo "no aarch64 program could be made to try ($(head -n 1 "$dir/err"))"
    rm -rf "$dir"
    return 1
  fi
  out="$(timeout 60 qemu-aarch64 "$dir/exit0" 2>&1)" || rc=$?
  rm -rf "$dir"
  ((rc == 0)) && return 0
  echo "qemu-aarch64 does not run an aarch64 program here (status $rc${out:+: ${out%%$'\n'*}})"
  return 1
}

if ! no_aarch64="$(why_no_aarch64)"; then
  echo "== skipped: the aarch64 suite under qemu, because $no_aarch64"
  exit 0
fi

start=$SECONDS
echo "== configuring in $BUILD"
# Light optimisation: the suite builds faster and runs fast enough.
cmake -S "$ROOT" -B "$BUILD" -G Ninja --no-warn-unused-cli \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  "-DCMAKE_Fortran_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DBUILD_TESTING=ON >/dev/null
echo "== building"
cmake --build "$BUILD" -j "$JOBS"

skip=()
if [[ ! -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]]; then
  # Each starts an aarch64 program of the build by exec: on a pseudo-terminal,
  # or (fortran.process_order) itself through the shell of SYSTEM.
  for t in 'FortranProgram\.' 'UnitsOnATerminal\.' 'UnitsOnAFile\.StandardOutputAfterDataAlreadyInTheFile' \
    '^fortran\.process_order$'; do
    echo "   skipped: $t (starts an aarch64 program itself; the kernel has no binfmt_misc entry for qemu-aarch64)"
    skip+=("$t")
  done
fi
echo "== testing under qemu-aarch64"
regex="$(IFS='|'; echo "${skip[*]:-}")"
(cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300 ${regex:+-E "$regex"})
echo "== the aarch64 suite took $((SECONDS - start)) s"
