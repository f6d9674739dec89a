#!/usr/bin/env bash
# Runs every benchmark in one go and writes docs/benchmarks.md with the
# ratios of this library to its references (medians of repeated runs, both
# sides measured in the same run) and docs/benchmarks.png with the scaling
# runs. Takes a few minutes; set DRAVPORT_BENCH_QUICK=1 for a short trial
# run (fewer repetitions, and the report is written to the build directory
# instead of docs/).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVPORT_BUILD_DIR:-$ROOT/build}"
QUICK="${DRAVPORT_BENCH_QUICK:-0}"

# The plotting tool and the report's interpreter, from Debian's packages.
source "$ROOT/scripts/packages.sh"
install_packages "${LIBRARY_PACKAGES[@]}" libbenchmark-dev gnuplot-nox python3
install_offered_packages flang-19

echo "== building the benchmarks in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" -DDRAVPORT_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j 2 --target dravport_bench dravport_bench_pairs

WORK="$(mktemp -d "${TMPDIR:-/tmp}/dravport_bench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
if [[ $QUICK == 1 ]]; then
  reps=2 file_reps=1 min_time=0.02 out_dir="$BUILD/bench-report"
else
  reps=7 file_reps=3 min_time=0.1 out_dir="$ROOT/docs"
fi
mkdir -p "$out_dir"

files='BM_(GetfileinfoqqListing|DelfilesqqVsUnlink)'
echo "== in-process pairs and scaling runs ($reps repetitions)"
"$BUILD/bench/dravport_bench" --benchmark_filter="-$files" \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_min_time="$min_time" --benchmark_out="$WORK/pairs.json" --benchmark_out_format=json \
  >/dev/null
echo "== directory walk and bulk deletion ($file_reps repetitions)"
"$BUILD/bench/dravport_bench" --benchmark_filter="$files" \
  --benchmark_repetitions="$file_reps" --benchmark_report_aggregates_only=true \
  --benchmark_min_time="$min_time" --benchmark_out="$WORK/files.json" --benchmark_out_format=json \
  >/dev/null
echo "== the routines the compiler's library also offers"
mkdir "$WORK/fortran"
(cd "$WORK/fortran" && DRAVPORT_BENCH_VALUE=/usr/local/share/benchmark-value \
  "$BUILD/bench/dravport_bench_pairs" benchmark-argument) >"$WORK/fortran.txt"

# The byte cases again with flang's run-time, against its own statements,
# where the machine has flang (the library itself built by g++ as above).
FLANG_BUILD="${DRAVPORT_FLANG_BENCH_DIR:-$ROOT/build-bench-flang}"
if command -v flang-new-19 >/dev/null; then
  echo "== the byte routines under flang-19, against its own statements"
  cmake -S "$ROOT" -B "$FLANG_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${DRAVPORT_BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_Fortran_COMPILER=flang-new-19 -DDRAVPORT_BUILD_BENCH=ON >/dev/null
  cmake --build "$FLANG_BUILD" -j 2 --target dravport_bench_pairs
  mkdir "$WORK/flang"
  (cd "$WORK/flang" && "$FLANG_BUILD/bench/dravport_bench_pairs" benchmark-argument) >"$WORK/fortran-flang.txt"
else
  echo "== skipped: the byte routines under flang-19 (this machine's package sources do not offer it)"
fi

# The raw results are kept beside the build for a second look.
mkdir -p "$BUILD/bench-results"
cp "$WORK"/*.json "$WORK"/fortran*.txt "$BUILD/bench-results/"
echo "== writing $out_dir/benchmarks.md"
python3 "$ROOT/scripts/bench_report.py" "$WORK" "$out_dir"
(cd "$WORK" && gnuplot scaling.gp) && cp "$WORK/benchmarks.png" "$out_dir/benchmarks.png"
echo "== done: $out_dir/benchmarks.md, $out_dir/benchmarks.png"
