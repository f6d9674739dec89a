// The multibyte and national-language routines against reference runs in
// the same process: walks that grow with their text, and formatting whose
// locale objects are made once and reused.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dravport.h"
#include "platform/codepage.h"

namespace {

// Shift-JIS text of n bytes: "A", あ, 亜 repeated.
std::string sjis_text(std::size_t n) {
  std::string s;
  while (s.size() + 5 <= n) s += "A\x82\xa0\x88\x9f";
  s.resize(n, ' ');
  return s;
}

void BM_MbLen(benchmark::State& state) {
  plat::SetConsoleCP(932);
  std::string s = sjis_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MBLEN(s.data(), s.size()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MbLen)->Arg(64)->Arg(4 << 10)->Arg(256 << 10);

void BM_MbScanBack(benchmark::State& state) {
  plat::SetConsoleCP(932);
  std::string s = sjis_text(static_cast<std::size_t>(state.range(0)));
  const std::int32_t back = 1;
  for (auto _ : state) benchmark::DoNotOptimize(MBSCAN(s.data(), "Z", &back, s.size(), 1));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MbScanBack)->Arg(64)->Arg(4 << 10)->Arg(256 << 10);

// Reference: counting the characters of the same text with a table of lead
// bytes, no code page asked.
void BM_MbLenReference(benchmark::State& state) {
  std::string s = sjis_text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::int32_t n = 0;
    for (std::size_t k = 0; k < s.size(); ++k, ++n) {
      unsigned char b = static_cast<unsigned char>(s[k]);
      if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ++k;
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MbLenReference)->Arg(64)->Arg(4 << 10)->Arg(256 << 10);

void BM_ToUnicode(benchmark::State& state) {
  plat::SetConsoleCP(932);
  std::string s = sjis_text(static_cast<std::size_t>(state.range(0)));
  std::vector<std::int16_t> u(s.size());
  dravport_array d{};
  d.base = u.data();
  d.element_length = d.span = 2;
  d.rank = 1;
  d.stride = 1;
  d.lower = 1;
  d.upper = static_cast<std::ptrdiff_t>(u.size());
  for (auto _ : state) benchmark::DoNotOptimize(MBCONVERTMBTOUNICODE(s.data(), &d, nullptr, s.size()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToUnicode)->Arg(64)->Arg(4 << 10)->Arg(256 << 10);

void BM_FormatCurrency(benchmark::State& state) {
  _I_NLS_INITIALIZE();
  NLSSETLOCALE("German", "Germany", nullptr, 6, 7);
  char out[40];
  for (auto _ : state) benchmark::DoNotOptimize(NLSFORMATCURRENCY(out, "-1234567.891", nullptr, 40, 12));
}
BENCHMARK(BM_FormatCurrency);

// Reference: the same amount with snprintf.
void BM_FormatCurrencyReference(benchmark::State& state) {
  char out[40];
  for (auto _ : state) benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%.2f EUR", -1234567.891));
}
BENCHMARK(BM_FormatCurrencyReference);

}  // namespace
