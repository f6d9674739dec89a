#!/usr/bin/env bash
# Fresh machine to full test run: installs what is missing, builds, runs every
# test; then the same suite under the sanitizers, a short run of each fuzzing
# harness, and the Windows suite under Wine.
#
#   scripts/test.sh                 all four (what CI runs)
#   scripts/test.sh --normal        the normal suite only, and the library built as a
#                                   user builds it (no test packages), installed and used
#   scripts/test.sh --sanitize      AddressSanitizer + UndefinedBehaviorSanitizer over the
#                                   whole suite (build-asan/), ThreadSanitizer over the
#                                   tests that start threads (build-tsan/)
#   scripts/test.sh --fuzz [SECS]   each harness of fuzz/ for SECS seconds (default 20)
#   scripts/test.sh --windows       the 32-bit and 64-bit Windows DLLs and their suites
#                                   under Wine (scripts/test-windows.sh; on a machine that
#                                   cannot run 32-bit programs, the 32-bit DLL and its
#                                   exports only)
#   scripts/test.sh --aarch64       the 64-bit ARM Linux build and its suite under qemu-user
#                                   (scripts/test-aarch64.sh; skipped with one line on a
#                                   machine where qemu-aarch64 cannot run a program)
#
# Tests that cannot run under a sanitizer are listed, each with its reason,
# in tests/sanitizers.exclude.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${DRAVPORT_JOBS:-$(nproc)}"
FUZZ_SECONDS="${DRAVPORT_FUZZ_SECONDS:-20}"

run_normal=0 run_sanitize=0 run_fuzz=0 run_windows=0 run_aarch64=0
case "${1:-}" in
  "") run_normal=1 run_sanitize=1 run_fuzz=1 run_windows=1 run_aarch64=1 ;;
  --normal) run_normal=1 ;;
  --sanitize) run_sanitize=1 ;;
  --fuzz) run_fuzz=1; FUZZ_SECONDS="${2:-$FUZZ_SECONDS}" ;;
  --windows) run_windows=1 ;;
  --aarch64) exec bash "$ROOT/scripts/test-aarch64.sh" ;;
  *) echo "usage: $0 [--normal | --sanitize | --fuzz [seconds] | --windows | --aarch64]" >&2; exit 2 ;;
esac

if ((run_windows && !run_normal && !run_sanitize && !run_fuzz)); then
  exec bash "$ROOT/scripts/test-windows.sh"
fi

source "$ROOT/scripts/setup.sh"   # installs packages, configures and builds build/

# The sanitizer and fuzzing builds: light optimisation and line tables only,
# which build faster and still give exact stack traces.
QUICK_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
  "-DCMAKE_Fortran_FLAGS_RELWITHDEBINFO=-O1 -g1")

# The tests a sanitizer must skip, as a ctest regular expression, with the
# reasons printed.
excluded() {
  local which="$1" line kind regex reason alts=()
  while IFS= read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    read -r kind regex reason <<<"$line"
    [[ "$kind" == "$which" ]] || continue
    echo "   skipped under $which: $regex ($reason)" >&2
    alts+=("$regex")
  done <"$ROOT/tests/sanitizers.exclude"
  local IFS='|'
  echo "${alts[*]}"
}

if ((run_normal)); then
  bash "$ROOT/scripts/check-docs.sh"
  echo "== testing"
  (cd "$BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300)

  # The library as its users build it: CMake's defaults, with GoogleTest and
  # Google Benchmark hidden from CMake, installed into a scratch prefix; a C
  # and a Fortran program built against the installed files and run.
  USER_BUILD="$ROOT/build-user"
  echo "== building as a user does (no test packages) in $USER_BUILD"
  cmake -S "$ROOT" -B "$USER_BUILD" -G Ninja --no-warn-unused-cli \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
  cmake --build "$USER_BUILD" -j "$JOBS"
  cmake -DBUILD_DIR="$USER_BUILD" -DWORK_DIR="$USER_BUILD/install_check" -DFORTRAN_COMPILER=gfortran \
    -P "$ROOT/tests/install_check.cmake"
  echo "   installed into $USER_BUILD/install_check/prefix; a C and a Fortran program built against it ran"

  # The Fortran programs again with each LLVM flang the machine has: the
  # module, its library and the programs built by flang-new, the library
  # itself by g++ as above.
  for flang in flang-new-19 flang-new-22; do
    if ! command -v "$flang" >/dev/null; then
      echo "== skipped: the Fortran programs built by $flang, which this machine's package sources do not offer"
      continue
    fi
    FLANG_BUILD="$ROOT/build-$flang"
    echo "== $flang: building the Fortran programs in $FLANG_BUILD"
    cmake -S "$ROOT" -B "$FLANG_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_Fortran_COMPILER="$flang" -DBUILD_TESTING=ON >/dev/null
    mapfile -t fortran_programs < <(cd "$FLANG_BUILD" && ninja -t targets all |
      sed -n 's/^\(tests\/f_[a-z0-9_]*\): .*/\1/p' | sort -u)
    cmake --build "$FLANG_BUILD" -j "$JOBS" --target dravport dravport_fortran "${fortran_programs[@]}"
    echo "== testing the Fortran programs built by $flang"
    (cd "$FLANG_BUILD" && ctest --output-on-failure -j "$JOBS" --timeout 300 -R '^fortran\.|^install')
  done
fi

if ((run_sanitize)); then
  ASAN_BUILD="$ROOT/build-asan"
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer: building in $ASAN_BUILD"
  cmake -S "$ROOT" -B "$ASAN_BUILD" -G Ninja "${QUICK_FLAGS[@]}" \
    -DDRAVPORT_SANITIZE=address,undefined -DBUILD_TESTING=ON >/dev/null
  cmake --build "$ASAN_BUILD" -j "$JOBS"
  echo "== testing under AddressSanitizer + UndefinedBehaviorSanitizer"
  skip="$(excluded asan)"
  (cd "$ASAN_BUILD" &&
    ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:allocator_may_return_null=1:handle_sigfpe=0:verify_asan_link_order=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --output-on-failure -j "$JOBS" --timeout 300 ${skip:+-E "$skip"})

  TSAN_BUILD="$ROOT/build-tsan"
  # The unit tests that start threads of their own.
  mapfile -t threaded < <(cd "$ROOT/tests/unit" &&
    grep -l 'std::thread\|std::jthread\|pthread_create\|support/together.h' test_*.cpp | sed 's/\.cpp$//')
  echo "== ThreadSanitizer: building ${threaded[*]} in $TSAN_BUILD"
  cmake -S "$ROOT" -B "$TSAN_BUILD" -G Ninja "${QUICK_FLAGS[@]}" \
    -DDRAVPORT_SANITIZE=thread -DBUILD_TESTING=ON >/dev/null
  cmake --build "$TSAN_BUILD" -j "$JOBS" --target "${threaded[@]}"
  echo "== testing under ThreadSanitizer"
  skip="$(excluded tsan)"
  regex="$(printf '%s\n' "${threaded[@]}" | paste -sd'|')"
  (cd "$TSAN_BUILD" &&
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:handle_sigfpe=0:allocator_may_return_null=1" \
    ctest --output-on-failure -j "$JOBS" --timeout 300 -L "^($regex)$" ${skip:+-E "$skip"})
fi

if ((run_fuzz)); then
  FUZZ_BUILD="$ROOT/build-fuzz"
  echo "== fuzzing harnesses: building in $FUZZ_BUILD (clang)"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja "${QUICK_FLAGS[@]}" \
    -DDRAVPORT_FUZZ=ON >/dev/null
  cmake --build "$FUZZ_BUILD" -j "$JOBS" --target fuzzers
  for harness in "$FUZZ_BUILD"/fuzz/fuzz_*; do
    [[ -x "$harness" ]] || continue
    name="$(basename "$harness")"
    corpus="$ROOT/fuzz/corpus/$name"
    work="$FUZZ_BUILD/fuzz/work/$name"
    mkdir -p "$work" "$FUZZ_BUILD/fuzz/artifacts"
    echo "== fuzzing $name for ${FUZZ_SECONDS}s"
    # New inputs go to a work directory; the committed corpus is only read.
    # A small quarantine (16 MB rather than 256): with the default one nearly
    # every large block comes from fresh pages, whose faults and unmapping
    # took most of the time of the harnesses that pass 64 KB texts; a freed
    # block is still held back long enough to catch a run's use after free.
    log="$FUZZ_BUILD/fuzz/$name.log"
    if ! (cd "$FUZZ_BUILD/fuzz" &&
      ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      "$harness" -max_total_time="$FUZZ_SECONDS" -max_len=8192 -timeout=10 -rss_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD/fuzz/artifacts/$name-" \
        "$work" "$corpus") >"$log" 2>&1; then
      tail -n 60 "$log"
      echo "!! $name failed: the input is in $FUZZ_BUILD/fuzz/artifacts/" >&2
      exit 1
    fi
    grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$log" || true
  done
fi
if ((run_windows)); then
  echo "== the Windows suite"
  bash "$ROOT/scripts/test-windows.sh"
fi
if ((run_aarch64)); then
  echo "== the aarch64 suite"
  bash "$ROOT/scripts/test-aarch64.sh"
fi
echo "== all passed"
