// Byte I/O on a C stream that a C host program connected to a unit: FGETC
// and FPUTC against getc and putc on a stream of the same kind, in the same
// process. Both streams are buffered files; each loop goes back to the start
// of its file first, so that both sides read and write the same bytes.
#include <cstdint>
#include <cstdio>

#include "bench_support.h"
#include "dravport.h"

namespace {

constexpr std::int32_t kUnit = 90;
constexpr int kBytes = 1 << 16;

// Two scratch files of kBytes bytes: one connected to kUnit, one for the
// reference.
struct Streams {
  Streams() {
    unit = std::tmpfile();
    plain = std::tmpfile();
    for (int i = 0; i < kBytes; ++i) {
      std::putc('a', unit);
      std::putc('a', plain);
    }
    dravport_connect_unit(kUnit, unit, "bench");
  }
  ~Streams() {
    dravport_disconnect_unit(kUnit);
    std::fclose(unit);
    std::fclose(plain);
  }
  std::FILE* unit;
  std::FILE* plain;
};

// The counters per byte rather than per loop.
void per_byte(benchmark::State& state) {
  state.counters["ref_ns"] = state.counters["ref_ns"].value / kBytes;
  state.counters["calls"] = kBytes;
}

void BM_FgetcConnected(benchmark::State& state) {
  Streams s;
  const std::int32_t unit = kUnit;
  char c = 0;
  std::int64_t sink = 0;
  bench::compare(
      state, 1,
      [&] {
        std::rewind(s.unit);
        for (int i = 0; i < kBytes; ++i) sink += FGETC(&unit, &c, 1) + c;
      },
      [&] {
        std::rewind(s.plain);
        for (int i = 0; i < kBytes; ++i) sink += std::getc(s.plain);
      });
  benchmark::DoNotOptimize(sink);
  per_byte(state);
}

void BM_FputcConnected(benchmark::State& state) {
  Streams s;
  const std::int32_t unit = kUnit;
  std::int64_t sink = 0;
  bench::compare(
      state, 1,
      [&] {
        std::rewind(s.unit);
        for (int i = 0; i < kBytes; ++i) sink += FPUTC(&unit, "b", 1);
      },
      [&] {
        std::rewind(s.plain);
        for (int i = 0; i < kBytes; ++i) sink += std::putc('b', s.plain);
      });
  benchmark::DoNotOptimize(sink);
  per_byte(state);
}

BENCHMARK(BM_FgetcConnected)->UseManualTime();
BENCHMARK(BM_FputcConnected)->UseManualTime();

}  // namespace
