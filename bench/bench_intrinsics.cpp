// The counting and shift routines against the compiler's own builtins, and
// the merges against memcpy. Each benchmark times the library and the
// reference alternately in the same process and reports their ratio
// ("ratio", library time / reference time) besides the library's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dravport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times one pass of lib and one of ref per iteration; the iteration's time
// is the library's.
template <typename Lib, typename Ref>
void alternate(benchmark::State& state, Lib&& lib, Ref&& ref) {
  double lib_total = 0, ref_total = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    lib();
    auto t1 = Clock::now();
    ref();
    auto t2 = Clock::now();
    const double l = std::chrono::duration<double>(t1 - t0).count();
    lib_total += l;
    ref_total += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(l);
  }
  state.counters["ratio"] = ref_total > 0 ? lib_total / ref_total : 0;
}

std::vector<std::int32_t> inputs() {
  std::vector<std::int32_t> v(4096);
  std::uint32_t s = 12345;
  for (auto& x : v) {
    s = s * 1664525u + 1013904223u;
    x = static_cast<std::int32_t>(s >> (s & 31));  // values of every width
  }
  return v;
}

// One routine over all the inputs against its builtin over the same inputs.
template <typename Lib, typename Ref>
void counting(benchmark::State& state, Lib lib, Ref ref) {
  const auto in = inputs();
  alternate(
      state,
      [&] {
        std::int32_t sum = 0;
        for (const auto& x : in) sum += lib(&x);
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        std::int32_t sum = 0;
        for (const auto& x : in) {
          std::int32_t v = x;
          benchmark::DoNotOptimize(v);
          sum += ref(static_cast<std::uint32_t>(v));
        }
        benchmark::DoNotOptimize(sum);
      });
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

void BM_Popcnt(benchmark::State& state) {
  counting(state, POPCNT, [](std::uint32_t v) { return __builtin_popcount(v); });
}
void BM_Leadz(benchmark::State& state) {
  counting(state, LEADZ, [](std::uint32_t v) { return v == 0 ? 32 : __builtin_clz(v); });
}
void BM_Poppar(benchmark::State& state) {
  counting(state, POPPAR, [](std::uint32_t v) { return __builtin_parity(v); });
}
void BM_Ishft(benchmark::State& state) {
  const std::int32_t n = 7;
  counting(
      state, [&](const std::int32_t* x) { return ISHFT(x, &n); },
      [&](std::uint32_t v) { return static_cast<std::int32_t>(v << (n & 31)); });
}
BENCHMARK(BM_Popcnt)->UseManualTime();
BENCHMARK(BM_Leadz)->UseManualTime();
BENCHMARK(BM_Poppar)->UseManualTime();
BENCHMARK(BM_Ishft)->UseManualTime();

// A merge of 8-byte elements against memcpy of the same bytes.
void BM_Merge(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::int32_t n = static_cast<std::int32_t>(bytes / 8), cond = 0;
  std::vector<double> x(n, 1.5), y(n, 2.5), out(n), ref_out(n);
  alternate(
      state,
      [&] {
        portlib_cvmgp_8(x.data(), &n, y.data(), &n, &cond, out.data(), &n);
        benchmark::ClobberMemory();
      },
      [&] {
        std::memcpy(ref_out.data(), x.data(), bytes);
        benchmark::ClobberMemory();
      });
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Merge)->UseManualTime()->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20);

}  // namespace
