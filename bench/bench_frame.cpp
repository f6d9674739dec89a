// The frame's routines against a reference run in the same process.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dravport.h"
#include "frame/byte_search.h"
#include "rt/rt.h"

namespace {

// GETARG against copying the same argument with memcpy and blank-filling.
void BM_Getarg(benchmark::State& state) {
  std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  std::vector<char*> argv = {const_cast<char*>("bench"), text.data(), nullptr};
  int saved_argc = rt::xargc();
  char* const* saved_argv = rt::xargv();
  rt::set_arguments(2, argv.data());
  std::string out(text.size() + 16, ' ');
  std::int32_t n = 1;
  for (auto _ : state) {
    GETARG(&n, out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  rt::set_arguments(saved_argc, saved_argv);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_Getarg)->Arg(16)->Arg(1 << 10)->Arg(1 << 20);

void BM_GetargReference(benchmark::State& state) {
  std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  std::string out(text.size() + 16, ' ');
  for (auto _ : state) {
    std::size_t n = std::strlen(text.c_str());
    std::memcpy(out.data(), text.data(), n);
    std::memset(out.data() + n, ' ', out.size() - n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_GetargReference)->Arg(16)->Arg(1 << 10)->Arg(1 << 20);

// The backward scan behind LNBLNK in each block width the processor has,
// against the widest, which the routines use: which width reads a text in
// cache and one in memory fastest (a ratio below 1 is a narrower block that
// would serve better).
void BM_ScanBlockWidths(benchmark::State& state) {
  const auto width = static_cast<std::size_t>(state.range(0));
  const auto bytes = static_cast<std::size_t>(state.range(1));
  if (width > dravport::widest_block()) {
    state.SkipWithError("the processor has no blocks this wide");
    return;
  }
  std::string s(bytes, ' ');
  s[0] = 'x';
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  bench::compare(
      state, bench::repeat_for(bytes),
      [&] { benchmark::DoNotOptimize(dravport::scan_back_blocks(p, bytes, ' ', false, width)); },
      [&] { benchmark::DoNotOptimize(dravport::scan_back_blocks(p, bytes, ' ', false, dravport::widest_block())); });
  state.SetBytesProcessed(state.iterations() * bench::repeat_for(bytes) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ScanBlockWidths)->ArgsProduct({{16, 32, 64}, {1 << 10, 1 << 20, 10 << 20}})->UseManualTime();

}  // namespace
