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
# Installed where the machine's package sources offer them (flang 22 comes
# from Debian 12's security archive), and left out with one line where not.
OPTIONAL_TEST_PACKAGES=(flang-22)

# The packages of PACKAGE... that are not installed yet, a line each.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# apt-get as root (through sudo where the script is not), without questions.
apt_get() {
  if [[ $(id -u) -ne 0 ]]; then
    sudo DEBIAN_FRONTEND=noninteractive apt-get "$@"
  else
    DEBIAN_FRONTEND=noninteractive apt-get "$@"
  fi
}

# Installs those of PACKAGE... that are not installed yet.
install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]})) || return 0
  echo "== installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# Installs those of PACKAGE... that are not installed yet and that the
# package sources offer, and names the others.
install_offered_packages() {
  local missing offered=() p
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]})) || return 0
  apt_get update -qq
  for p in "${missing[@]}"; do
    if apt-cache policy "$p" 2>/dev/null | grep -q 'Candidate: [0-9]'; then
      offered+=("$p")
    else
      echo "== not offered by this machine's package sources: $p"
    fi
  done
  ((${#offered[@]})) || return 0
  echo "== installing: ${offered[*]}"
  apt_get install -y -qq --no-install-recommends "${offered[@]}"
}
