// MBINDEX on single-byte text of 1 KB, 1 MB and 10 MB against the C
// library's searches of the same bytes: memmem forward, memrchr backward.
// MBSCAN on 1 MB of text with sets of 16 bytes to 256 KB: in a single-byte
// code page against strcspn, in Shift-JIS against the same scan with a set
// of one character, so that a ratio that stays level as the set grows
// shows the set's length adding to the cost rather than multiplying it.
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

// Text of 1 MB of 'x' ending in the one character wanted, and a set of n
// bytes of other characters ending in that character, so that the scan
// reads the whole text and the whole set.
constexpr std::size_t kScanText = 1 << 20;

void BM_MbscanSingleByte(benchmark::State& state) {
  plat::SetConsoleCP(1252);
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::string s(kScanText, 'x');
  s.back() = 'z';
  std::string set(n, ' ');
  for (std::size_t i = 0; i < n; ++i) set[i] = static_cast<char>('a' + i % 23);  // 'a' to 'w'
  set.back() = 'z';
  auto routine = [&] { return MBSCAN(s.data(), set.data(), nullptr, s.size(), set.size()); };
  auto reference = [&] { return static_cast<std::int32_t>(std::strcspn(s.c_str(), set.c_str()) + 1); };
  if (routine() != reference()) state.SkipWithError("the routine and the reference disagree");
  bench::compare(
      state, 1, [&] { benchmark::DoNotOptimize(routine()); }, [&] { benchmark::DoNotOptimize(reference()); });
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.size() + set.size()));
}

void BM_MbscanShiftJis(benchmark::State& state) {
  plat::SetConsoleCP(932);
  const std::string wanted = "\x88\x9f";  // a kanji whose trail byte is also a lead byte
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::string s(kScanText - 2, 'x');
  s += wanted;
  std::string set;
  for (std::size_t i = 0; set.size() + 2 < n; ++i) {  // other kanji: lead 81-84, any trail 40-7e
    set += static_cast<char>(0x81 + i / 63 % 4);
    set += static_cast<char>(0x40 + i % 63);
  }
  set += wanted;
  auto routine = [&] { return MBSCAN(s.data(), set.data(), nullptr, s.size(), set.size()); };
  auto reference = [&] { return MBSCAN(s.data(), wanted.data(), nullptr, s.size(), wanted.size()); };
  if (routine() != reference()) state.SkipWithError("the routine and the reference disagree");
  bench::compare(
      state, 1, [&] { benchmark::DoNotOptimize(routine()); }, [&] { benchmark::DoNotOptimize(reference()); });
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.size() + set.size()));
}

BENCHMARK(BM_MbscanSingleByte)->Arg(16)->Arg(4 << 10)->Arg(256 << 10)->UseManualTime();
BENCHMARK(BM_MbscanShiftJis)->Arg(16)->Arg(4 << 10)->Arg(256 << 10)->UseManualTime();

}  // namespace
