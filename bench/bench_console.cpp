// LNBLNK and RINDEX on 1 KB, 1 MB and 10 MB strings, each timed against a
// reference built on the C library's backward byte search (memrchr) in the
// same loop. The counter "ratio" is the routine's time over the
// reference's: below 1 the routine is faster.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "dravport.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs routine and reference alternately, each `repeat` times per
// iteration, and reports the routine's time and the ratio of the two.
template <typename Routine, typename Reference>
void compare(benchmark::State& state, std::size_t bytes, Routine routine, Reference reference) {
  const int repeat = bytes >= (1u << 20) ? 1 : static_cast<int>((1u << 20) / bytes);
  double routine_seconds = 0, reference_seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < repeat; ++i) benchmark::DoNotOptimize(routine());
    auto t1 = Clock::now();
    for (int i = 0; i < repeat; ++i) benchmark::DoNotOptimize(reference());
    auto t2 = Clock::now();
    double r = std::chrono::duration<double>(t1 - t0).count();
    routine_seconds += r;
    reference_seconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(r);
  }
  if (routine() != reference()) state.SkipWithError("the routine and the reference disagree");
  state.counters["ratio"] = reference_seconds > 0 ? routine_seconds / reference_seconds : 0;
  state.SetBytesProcessed(state.iterations() * repeat * static_cast<std::int64_t>(bytes));
}

// The plain backward search: each occurrence of the first byte, found with
// memrchr, compared with memcmp.
std::int32_t reference_rindex(const std::string& s, const std::string& sub) {
  if (sub.size() > s.size()) return 0;
  std::size_t limit = s.size() - sub.size() + 1;
  while (limit > 0) {
    const void* hit = memrchr(s.data(), sub[0], limit);
    if (hit == nullptr) return 0;
    std::size_t i = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
    if (std::memcmp(s.data() + i, sub.data(), sub.size()) == 0) return static_cast<std::int32_t>(i + 1);
    limit = i;
  }
  return 0;
}

// LNBLNK over a text whose only non-blank is its first byte, against memrchr
// looking for that byte: both read every byte.
void BM_Lnblnk(benchmark::State& state) {
  std::string s(static_cast<std::size_t>(state.range(0)), ' ');
  s[0] = 'x';
  compare(
      state, s.size(), [&] { return LNBLNK(s.data(), s.size()); },
      [&] {
        const void* hit = memrchr(s.data(), 'x', s.size());
        return hit ? static_cast<std::int32_t>(static_cast<const char*>(hit) - s.data() + 1) : 0;
      });
}
BENCHMARK(BM_Lnblnk)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->UseManualTime();

// RINDEX of a word that occurs only at the start of the text.
void BM_Rindex(benchmark::State& state) {
  std::string s(static_cast<std::size_t>(state.range(0)), 'x');
  const std::string word = "needle";
  std::memcpy(s.data(), word.data(), word.size());
  compare(
      state, s.size(), [&] { return RINDEX(s.data(), word.data(), s.size(), word.size()); },
      [&] { return reference_rindex(s, word); });
}
BENCHMARK(BM_Rindex)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->UseManualTime();

// RINDEX where every position nearly matches: the plain search compares
// about 64 bytes at each position, RINDEX stays linear.
void BM_RindexRepetitive(benchmark::State& state) {
  std::string s(static_cast<std::size_t>(state.range(0)), 'a');
  std::string word(63, 'a');
  word += 'b';
  compare(
      state, s.size(), [&] { return RINDEX(s.data(), word.data(), s.size(), word.size()); },
      [&] { return reference_rindex(s, word); });
}
BENCHMARK(BM_RindexRepetitive)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->UseManualTime();

}  // namespace
