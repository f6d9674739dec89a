// The counting and shift routines against the compiler's own builtins, and
// the merges against memcpy of the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "dravport.h"

namespace {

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
  bench::compare(
      state, 1,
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

// A merge of 8-byte elements against memcpy of the same bytes to the same
// place.
void BM_Merge(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::int32_t n = static_cast<std::int32_t>(bytes / 8), cond = 0;
  std::vector<double> x(n, 1.5), y(n, 2.5), out(n);
  bench::compare(
      state, bench::repeat_for(bytes),
      [&] {
        portlib_cvmgp_8(x.data(), &n, y.data(), &n, &cond, out.data(), &n);
        benchmark::ClobberMemory();
      },
      [&] {
        std::memcpy(out.data(), x.data(), bytes);
        benchmark::ClobberMemory();
      });
  state.SetBytesProcessed(state.iterations() * bench::repeat_for(bytes) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Merge)->UseManualTime()->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20);

}  // namespace
