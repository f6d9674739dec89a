// LNBLNK and RINDEX on 1 KB, 1 MB and 10 MB strings against the C
// library's backward byte search (memrchr), which reads the same bytes.
#include <cstring>
#include <string>

#include "bench_support.h"
#include "dravport.h"

namespace {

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

template <typename Routine, typename Reference>
void scan(benchmark::State& state, std::size_t bytes, Routine routine, Reference reference) {
  if (routine() != reference()) state.SkipWithError("the routine and the reference disagree");
  bench::compare(
      state, bench::repeat_for(bytes), [&] { benchmark::DoNotOptimize(routine()); },
      [&] { benchmark::DoNotOptimize(reference()); });
  state.SetBytesProcessed(state.iterations() * bench::repeat_for(bytes) * static_cast<std::int64_t>(bytes));
}

// LNBLNK over a text whose only non-blank is its first byte, against memrchr
// looking for that byte: both read every byte.
void BM_Lnblnk(benchmark::State& state) {
  std::string s(static_cast<std::size_t>(state.range(0)), ' ');
  s[0] = 'x';
  scan(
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
  scan(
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
  scan(
      state, s.size(), [&] { return RINDEX(s.data(), word.data(), s.size(), word.size()); },
      [&] { return reference_rindex(s, word); });
}
BENCHMARK(BM_RindexRepetitive)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->UseManualTime();

}  // namespace
