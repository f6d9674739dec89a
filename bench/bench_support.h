// Paired timing for the benchmarks: the library's routine and a reference
// doing the same job, run alternately in the same loop, so that both see
// the same machine at the same moment.
//
// Each benchmark iteration times `repeat` calls of the routine and then
// `repeat` calls of the reference; the iteration's time is the routine's.
// The counter "ratio" is the routine's total time over the reference's
// (below 1: the routine is faster), "ref_ns" the reference's time per call.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Calls per iteration for an input of the given size: enough small calls
// to cover a megabyte, one call for a megabyte or more.
inline int repeat_for(std::size_t bytes) {
  return bytes >= (1u << 20) ? 1 : static_cast<int>((1u << 20) / (bytes ? bytes : 1));
}

template <typename Routine, typename Reference>
void compare(benchmark::State& state, int repeat, Routine&& routine, Reference&& reference) {
  double routine_seconds = 0, reference_seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < repeat; ++i) routine();
    double r = seconds_since(start);
    start = Clock::now();
    for (int i = 0; i < repeat; ++i) reference();
    reference_seconds += seconds_since(start);
    routine_seconds += r;
    state.SetIterationTime(r);
  }
  const double calls = static_cast<double>(state.iterations()) * repeat;
  state.counters["ratio"] = reference_seconds > 0 ? routine_seconds / reference_seconds : 0;
  state.counters["ref_ns"] = calls > 0 ? reference_seconds * 1e9 / calls : 0;
  state.counters["calls"] = repeat;
}

}  // namespace bench
