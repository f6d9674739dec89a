// The time routines against reference runs in the same process: text
// routines against filling the same buffer, packing against the C library's
// own local-time conversion.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dravport.h"
#include "platform/time.h"

namespace {

void use_zone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
  plat::_tzset();
}

// DATE into a text of the given length: the cost is the length's.
void BM_Date(benchmark::State& state) {
  std::string out(static_cast<std::size_t>(state.range(0)), '#');
  for (auto _ : state) {
    DATE(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_Date)->Arg(16)->Arg(1 << 10)->Arg(1 << 20);

void BM_DateReference(benchmark::State& state) {
  std::string out(static_cast<std::size_t>(state.range(0)), '#');
  for (auto _ : state) {
    std::memcpy(out.data(), "5-Feb-26", 8);
    std::memset(out.data() + 8, ' ', out.size() - 8);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_DateReference)->Arg(16)->Arg(1 << 10)->Arg(1 << 20);

void BM_Packtimeqq(benchmark::State& state) {
  use_zone("America/New_York");
  const std::int16_t y = 2026, mo = 7, d = 4, h = 12, mi = 30, s = 0;
  std::int32_t packed = 0;
  for (auto _ : state) {
    PACKTIMEQQ(&packed, &y, &mo, &d, &h, &mi, &s);
    benchmark::DoNotOptimize(packed);
  }
}
BENCHMARK(BM_Packtimeqq);

void BM_PacktimeqqReference(benchmark::State& state) {
  use_zone("America/New_York");
  for (auto _ : state) {
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 6;
    tm.tm_mday = 4;
    tm.tm_hour = 12;
    tm.tm_min = 30;
    tm.tm_isdst = -1;
    benchmark::DoNotOptimize(std::mktime(&tm));
  }
}
BENCHMARK(BM_PacktimeqqReference);

}  // namespace
