// A SIGFPE handler installed through SIGNALQQ: a real floating-point trap
// calls it once, and the program goes on with the masked result instead of
// trapping on the same instruction again.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>

#include "dravport.h"
#include "platform/errors.h"
#include "platform/fpu.h"
#include "support/child.h"
#include "support/fp_traps.h"

namespace {

volatile int calls = 0;
volatile int last_signal = 0;

void on_fpe(int sig) {
  calls = calls + 1;
  last_signal = sig;
}

}  // namespace

TEST(SignalqqFpe, TrapCallsTheHandlerOnceAndResumes) {
  auto r = testing_support::run_in_child(
      [] {
        std::int16_t sig = 8;
        SIGNALQQ(&sig, on_fpe);
        plat::_controlfp(plat::kMcwEm & ~plat::kEmZeroDivide, plat::kMcwEm);
        volatile double zero = 0.0, one = 1.0;
        volatile double q = one / zero;
        std::printf("calls=%d sig=%d inf=%d", calls, last_signal, std::isinf(q) ? 1 : 0);
      },
      {}, 10);
  ASSERT_TRUE(r.exited) << "signal " << r.signal;
  if (!testing_support::fp_traps_available()) {
    // No trap: the division gives the masked result and calls nothing.
    EXPECT_EQ(r.out, "calls=0 sig=0 inf=1");
    GTEST_SKIP() << testing_support::kNoFpTraps;
  }
  EXPECT_EQ(r.out, "calls=1 sig=8 inf=1");
}

// Where no trap can be armed, installing a handler says so through errno
// (22) and still installs it: a SIGFPE the program sends reaches it. The
// exceptions stay masked and their flags record them.
TEST(SignalqqFpe, WithoutTrapsErrnoSaysSoAndTheFlagsRecord) {
  if (testing_support::fp_traps_available()) GTEST_SKIP() << "this processor traps: errno stays unset";
  auto r = testing_support::run_in_child([] {
    std::int16_t sig = 8;
    plat::set_errno(0);
    SIGNALQQ(&sig, on_fpe);
    int err = IERRNO();
    plat::_clearfp();
    plat::_controlfp(plat::kMcwEm & ~plat::kEmZeroDivide, plat::kMcwEm);
    volatile double zero = 0.0, one = 1.0;
    volatile double q = one / zero;
    std::uint32_t flags = plat::_statusfp();
    raise(SIGFPE);
    std::printf("errno=%d masked=%d inf=%d zerodivide=%d calls=%d", err,
                (plat::_controlfp(0, 0) & plat::kEmZeroDivide) != 0, std::isinf(q) ? 1 : 0,
                (flags & plat::kSwZeroDivide) != 0, calls);
  });
  ASSERT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.out, "errno=22 masked=1 inf=1 zerodivide=1 calls=1");
}

TEST(SignalqqFpe, DefaultAndIgnoreRoundTrip) {
  auto r = testing_support::run_in_child([] {
    std::int16_t sig = 8;
    intptr_t before = SIGNALQQ(&sig, on_fpe);
    intptr_t mine = SIGNALQQ(&sig, reinterpret_cast<void (*)(int)>(1));
    intptr_t ignored = SIGNALQQ(&sig, reinterpret_cast<void (*)(int)>(0));
    std::printf("%ld %d %ld", static_cast<long>(before), mine == reinterpret_cast<intptr_t>(on_fpe),
                static_cast<long>(ignored));
  });
  EXPECT_EQ(r.out, "0 1 1");
}
