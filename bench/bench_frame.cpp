// The frame's routines against a reference run in the same process.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "dravport.h"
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

}  // namespace
