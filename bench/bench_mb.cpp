// MBINDEX on single-byte text of 1 KB, 1 MB and 10 MB against the C
// library's searches of the same bytes: memmem forward, memrchr backward.
#include <cstring>
#include <string>

#include "bench_support.h"
#include "dravport.h"
#include "platform/codepage.h"

namespace {

// Text of n bytes holding the word once, where a search in the given
// direction finds it last: at the end for the forward search, at the start
// for the backward one, so that both read the whole text.
std::string text_with(std::size_t n, const std::string& word, bool at_end) {
  std::string s(n, 'x');
  std::memcpy(s.data() + (at_end ? n - word.size() : 0), word.data(), word.size());
  return s;
}

std::int32_t reference_forward(const std::string& s, const std::string& word) {
  const void* hit = memmem(s.data(), s.size(), word.data(), word.size());
  return hit ? static_cast<std::int32_t>(static_cast<const char*>(hit) - s.data() + 1) : 0;
}

std::int32_t reference_backward(const std::string& s, const std::string& word) {
  std::size_t limit = s.size() - word.size() + 1;
  while (limit > 0) {
    const void* hit = memrchr(s.data(), word[0], limit);
    if (hit == nullptr) return 0;
    std::size_t i = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
    if (std::memcmp(s.data() + i, word.data(), word.size()) == 0) return static_cast<std::int32_t>(i + 1);
    limit = i;
  }
  return 0;
}

void mbindex(benchmark::State& state, bool back) {
  plat::SetConsoleCP(1252);
  const std::string word = "needle";
  const std::string s = text_with(static_cast<std::size_t>(state.range(0)), word, !back);
  const std::int32_t flag = back ? 1 : 0;
  auto routine = [&] { return MBINDEX(s.data(), word.data(), &flag, s.size(), word.size()); };
  auto reference = [&] { return back ? reference_backward(s, word) : reference_forward(s, word); };
  if (routine() != reference()) state.SkipWithError("the routine and the reference disagree");
  const int repeat = bench::repeat_for(s.size());
  bench::compare(
      state, repeat, [&] { benchmark::DoNotOptimize(routine()); }, [&] { benchmark::DoNotOptimize(reference()); });
  state.SetBytesProcessed(state.iterations() * repeat * static_cast<std::int64_t>(s.size()));
}

void BM_Mbindex(benchmark::State& state) { mbindex(state, false); }
void BM_MbindexBack(benchmark::State& state) { mbindex(state, true); }
BENCHMARK(BM_Mbindex)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->UseManualTime();
BENCHMARK(BM_MbindexBack)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20)->UseManualTime();

}  // namespace
