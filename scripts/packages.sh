#!/usr/bin/env bash
# The Debian packages the project needs, and install_packages PACKAGE...,
# which installs those of them that are not installed yet. Sourced by the
# other scripts.

# Building and installing the library: the compilers, CMake and ICU.
LIBRARY_PACKAGES=(cmake ninja-build g++ gfortran pkg-config libicu-dev)
# The tests and benchmarks on top of that.
TEST_PACKAGES=(
  file binutils
  flang-19                   # the Fortran programs built by LLVM flang too
  libgtest-dev libgmock-dev libbenchmark-dev
  faketime tzdata
  groff-base man-db          # the manual pages of the routine reference
  clang libclang-rt-14-dev   # the libFuzzer harnesses of fuzz/
)

install_packages() {
  local missing=() p sudo=
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "== installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then sudo=sudo; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
