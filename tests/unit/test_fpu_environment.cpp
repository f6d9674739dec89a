// The floating-point routines through their own words only, as a program on
// any processor sees them: rounding set through the control word and
// through IEEE_FLAGS changes how a division rounds, a division by zero
// raises the flag both readings show, CLEARSTATUSFPQQ lowers it, and masks
// read back as the processor holds them (no trap is reported armed where
// the processor has none).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "platform/fpu.h"
#include "support/child.h"
#include "support/fp_traps.h"

namespace {

constexpr std::uint16_t kRcField = 0x0C00;
constexpr std::uint16_t kZeroDivideBit = 0x0004;  // in both x87 words

void reset_fp() {
  plat::_controlfp(plat::kMcwEm | plat::kRcNear, plat::kMcwEm | plat::kMcwRc);
  plat::_clearfp();
}

class FpEnvironment : public ::testing::Test {
 protected:
  void SetUp() override { reset_fp(); }
  void TearDown() override { reset_fp(); }
};

double divide(double a, double b) {
  volatile double x = a, y = b;
  volatile double r = x / y;
  return r;
}

std::int32_t ieee_flags(const std::string& action, const std::string& mode, const std::string& in,
                        std::string* out_text = nullptr) {
  std::string out(20, '#');
  std::int32_t r = IEEE_FLAGS(action.data(), mode.data(), in.data(), out.data(), action.size(), mode.size(),
                              in.size(), out.size());
  if (out_text) *out_text = out.substr(0, out.find_last_not_of(' ') + 1);
  return r;
}

// One rounding direction: its x87 control-word field and its IEEE_FLAGS word.
struct Direction {
  std::uint16_t rc;
  const char* word;
};
constexpr Direction kNearest{0x0000, "nearest"}, kDown{0x0400, "negative"}, kUp{0x0800, "positive"},
    kChop{0x0C00, "tozero"};

void set_by_control_word(const Direction& d) {
  std::int16_t cw;
  GETCONTROLFPQQ(&cw);
  cw = static_cast<std::int16_t>((cw & ~kRcField) | d.rc);
  SETCONTROLFPQQ(&cw);
}

void set_by_ieee_flags(const Direction& d) { EXPECT_EQ(ieee_flags("set", "direction", d.word), 0) << d.word; }

TEST_F(FpEnvironment, DirectionSetEitherWayChangesHowADivisionRounds) {
  for (auto set : {set_by_control_word, set_by_ieee_flags}) {
    double q[4], nq[4];
    const Direction dirs[4] = {kNearest, kDown, kUp, kChop};
    for (int k = 0; k < 4; ++k) {
      set(dirs[k]);
      std::int16_t cw;
      GETCONTROLFPQQ(&cw);
      EXPECT_EQ(cw & kRcField, dirs[k].rc) << dirs[k].word;
      std::string word;
      ieee_flags("get", "direction", "", &word);
      EXPECT_EQ(word, dirs[k].word);
      q[k] = divide(1.0, 3.0);
      nq[k] = divide(-1.0, 3.0);
    }
    reset_fp();
    EXPECT_EQ(q[0], 1.0 / 3.0);
    EXPECT_EQ(std::nextafter(q[1], 1.0), q[2]);  // down and up differ by one step
    EXPECT_EQ(q[3], q[1]);                        // toward zero: down for a positive quotient
    EXPECT_EQ(nq[3], nq[2]);                      // and up for a negative one
    EXPECT_LT(nq[1], nq[2]);
  }
}

TEST_F(FpEnvironment, ZeroDivideRaisesTheFlagBothReadingsShowAndClearstatusfpqqLowersIt) {
  std::int16_t sw;
  GETSTATUSFPQQ(&sw);
  EXPECT_EQ(sw & 0x3F, 0);
  EXPECT_TRUE(std::isinf(divide(1.0, 0.0)));
  GETSTATUSFPQQ(&sw);
  EXPECT_EQ(sw & 0x3F, kZeroDivideBit);
  std::string word;
  EXPECT_EQ(ieee_flags("get", "exception", "division", &word), 0x04);
  EXPECT_EQ(word, "division");
  // Reading leaves it raised; CLEARSTATUSFPQQ lowers it and keeps the
  // control word.
  set_by_control_word(kUp);
  std::int16_t cw_before, cw_after;
  GETCONTROLFPQQ(&cw_before);
  CLEARSTATUSFPQQ();
  GETCONTROLFPQQ(&cw_after);
  EXPECT_EQ(cw_after, cw_before);
  GETSTATUSFPQQ(&sw);
  EXPECT_EQ(sw & 0x3F, 0);
  EXPECT_EQ(ieee_flags("get", "exception", "", &word), 0);
  // Other exceptions: invalid and overflow (with inexact) in both readings.
  EXPECT_TRUE(std::isnan(divide(0.0, 0.0)));
  volatile double big = 1e308;
  volatile double over = big * 10.0;
  EXPECT_TRUE(std::isinf(over));
  GETSTATUSFPQQ(&sw);
  EXPECT_EQ(sw & 0x3F, 0x01 | 0x08 | 0x20);
  EXPECT_EQ(ieee_flags("get", "exception", "", &word), 0x01 | 0x08 | 0x20);
  EXPECT_EQ(word, "invalid");
}

// Unmasking an exception shows in the control word only where the processor
// traps; IEEE_HANDLER's "set" says through errno when it cannot arm a trap.
TEST(FpTraps, MasksReadBackAsHeldAndIeeeHandlerSaysWhenNoTrapIsArmed) {
  bool traps = testing_support::fp_traps_available();
  auto r = testing_support::run_in_child([] {
    plat::set_errno(0);
    std::intptr_t old = IEEE_HANDLER("set", "division", 1234, 3, 8);
    int err = IERRNO();
    std::int16_t cw;
    GETCONTROLFPQQ(&cw);
    std::printf("old=%ld errno=%d masked=%d", static_cast<long>(old), err, (cw & kZeroDivideBit) != 0);
  });
  ASSERT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.out, traps ? "old=0 errno=0 masked=0" : "old=0 errno=22 masked=1");
  if (!traps) GTEST_SKIP() << testing_support::kNoFpTraps << ": the armed trap's own cases are not run";
}

}  // namespace
