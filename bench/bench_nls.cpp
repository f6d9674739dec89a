// The multibyte and national-language routines against reference runs in
// the same process: walks that grow with their text, and formatting whose
// locale objects are made once and reused, against ICU called directly.
#include <unicode/numfmt.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dravport.h"
#include "support/arrays.h"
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
  dravport_array d = testing_support::int16_array(u.data(), static_cast<std::ptrdiff_t>(u.size()));
  for (auto _ : state) benchmark::DoNotOptimize(MBCONVERTMBTOUNICODE(s.data(), &d, nullptr, s.size()));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToUnicode)->Arg(64)->Arg(4 << 10)->Arg(256 << 10);

// The formatting routines against ICU called directly for the same job: a
// formatter of the same locale made once, its text converted to the
// locale's code page with a converter made once.
class IcuReference {
 public:
  explicit IcuReference(bool currency) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale german("de", "DE");
    format_.reset(currency ? icu::NumberFormat::createCurrencyInstance(german, status)
                           : icu::NumberFormat::createInstance(german, status));
    converter_ = ucnv_open("windows-1252", &status);
    ok_ = U_SUCCESS(status);
  }
  ~IcuReference() { ucnv_close(converter_); }
  bool ok() const { return ok_; }
  std::int32_t operator()(char* out, std::int32_t size, double value) const {
    icu::UnicodeString text;
    format_->format(value, text);
    UErrorCode status = U_ZERO_ERROR;
    return ucnv_fromUChars(converter_, out, size, text.getBuffer(), text.length(), &status);
  }

 private:
  std::unique_ptr<icu::NumberFormat> format_;
  UConverter* converter_ = nullptr;
  bool ok_ = false;
};

template <typename Routine>
void formatting(benchmark::State& state, bool currency, Routine routine) {
  _I_NLS_INITIALIZE();
  NLSSETLOCALE("German", "Germany", nullptr, 6, 7);
  IcuReference icu(currency);
  if (!icu.ok()) state.SkipWithError("ICU has no German formatter");
  char out[40], ref_out[40];
  bench::compare(
      state, 1000, [&] { benchmark::DoNotOptimize(routine(out)); },
      [&] { benchmark::DoNotOptimize(icu(ref_out, sizeof ref_out, -1234567.891)); });
}

void BM_FormatNumber(benchmark::State& state) {
  formatting(state, false, [](char* out) { return NLSFORMATNUMBER(out, "-1234567.891", nullptr, 40, 12); });
}
BENCHMARK(BM_FormatNumber)->UseManualTime();

void BM_FormatCurrency(benchmark::State& state) {
  formatting(state, true, [](char* out) { return NLSFORMATCURRENCY(out, "-1234567.891", nullptr, 40, 12); });
}
BENCHMARK(BM_FormatCurrency)->UseManualTime();

}  // namespace
