// Clocks and elapsed time: time-of-day text, wall clock, elapsed seconds
// and processor times, on a fixed clock in a chosen zone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "dravport.h"
#include "rt/rt.h"
#include "support/child.h"
#include "test_time_support.h"

using testing_support::run_in_child;
using time_testing::FixedTime;
using time_testing::ProcessTimesFeed;
using time_testing::text_of;

// Each expected text ends with the '#' that sits just past len, so a write beyond len would show:
// at 09:05:03, len 8 gives the whole text, 5 cuts it to "09:05", 10 pads it with two NULs, and 0
// writes nothing.
TEST(TimeOfDay, ClockAndTimeCopyLikeStrncpy) {
  FixedTime t(time_testing::kNewYork);
  t.at_local(2026, 7, 4, 9, 5, 3);
  struct Case {
    std::size_t len;
    std::string want;
  };
  const Case cases[] = {
      {8, std::string("09:05:03#")},
      {5, std::string("09:05#")},
      {10, std::string("09:05:03\0\0#", 11)},
      {0, std::string("#")},
  };
  for (auto routine : {&CLOCK, &TIME})
    for (const Case& c : cases) EXPECT_EQ(text_of(routine, c.len), c.want) << c.len;
}

// A null pointer and DRAVPORT_OMITTED are both reported on stderr as a null parameter. The process
// still exits with 0, and nothing reaches stdout.
TEST(TimeOfDay, ClockWithoutTextPrintsAndStoresNothing) {
  auto r = run_in_child([] {
    CLOCK(nullptr, 8);
    CLOCK(static_cast<char*>(DRAVPORT_OMITTED), static_cast<std::size_t>(-1));
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Error clock: null parameter\nError clock: null parameter\n");
  EXPECT_EQ(r.out, "");
}

// c is filled at 13:14:15 and s at 01:02:03. At -5 seconds neither routine can convert the clock,
// so each buffer keeps the text it last got.
TEST(TimeOfDay, EachRoutineKeepsItsOwnTextWhenTheClockCannotBeConverted) {
  FixedTime t("UTC", 3600 * 13 + 60 * 14 + 15);
  std::string c(8, '#'), s(8, '#');
  CLOCK(c.data(), c.size());
  t.at(3600 + 120 + 3);
  TIME(s.data(), s.size());
  t.at(-5);  // before 1970
  CLOCK(c.data(), c.size());
  TIME(s.data(), s.size());
  EXPECT_EQ(c, "13:14:15");
  EXPECT_EQ(s, "01:02:03");
}

// Nanoseconds are cut down to whole milliseconds, not rounded: 123456789 ns becomes 123000 µs.
// Even 999999999 ns gives 999000 and never spills into the next second. The zone is stored as 0
// even in a Berlin winter zone.
TEST(WallClock, ClockxGettimeofdayAndFTime) {
  FixedTime t(time_testing::kBerlinWinter, 1767225600, 123456789);
  double us = -1;
  CLOCKX(&us);
  EXPECT_EQ(us, 1767225600123000.0);
  std::int32_t tv[2] = {-1, -1};
  std::int32_t zone = 77;
  GETTIMEOFDAY(tv, &zone);
  EXPECT_EQ(tv[0], 1767225600);
  EXPECT_EQ(tv[1], 123000);
  EXPECT_EQ(zone, 0);
  EXPECT_EQ(F_TIME(), 1767225600);
  t.at(1767225600, 999999999);
  GETTIMEOFDAY(tv, &zone);
  EXPECT_EQ(tv[1], 999000);
  CLOCKX(&us);
  EXPECT_EQ(us, 1767225600999000.0);
}

// An exit status keeps only its low byte, so the error code is compared modulo 256.
TEST(WallClock, ClockxWithoutArgumentEndsThroughTheReporter) {
  auto r = run_in_child([] { CLOCKX(nullptr); });
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, DRAVPORT_ERR_BAD_ADDRESS & 0xFF);
  EXPECT_EQ(r.err, "*** E - 1001 - Input parameters contain invalid parameter address\n");
}

TEST(WallClock, TimefCountsWholeSecondsFromItsFirstCall) {
  // TIMEF's start is process-wide: a fresh process for it.
  auto r = run_in_child([] {
    // The first call, at 1000000 s, returns 0. At 1000005.9 the fraction is dropped, giving 5.
    // Three days later gives 3 * 86400 = 259200, and a clock set back before the start gives -10.
    FixedTime t("UTC", 1000000, 0);
    std::printf("%g ", static_cast<double>(TIMEF()));
    t.at(1000005, 900000000);
    std::printf("%g ", static_cast<double>(TIMEF()));
    t.at(1000000 + 86400 * 3);
    std::printf("%g ", static_cast<double>(TIMEF()));
    t.at(999990);
    std::printf("%g", static_cast<double>(TIMEF()));
  });
  EXPECT_EQ(r.out, "0 5 259200 -10");
}

// DCLOCK and rt::dclock read one clock, so three readings in turn never go down.
TEST(WallClock, DclockIsTheRunTimesClock) {
  double a = DCLOCK();
  double b = rt::dclock();
  double c = DCLOCK();
  EXPECT_LE(a, b);
  EXPECT_LE(b, c);
}

TEST(Secnds, SecondsSinceLocalMidnightMinusTheReference) {
  FixedTime t(time_testing::kNewYork);
  struct Case {
    int hour, minute, second;
    float reference;
    float want;
  };
  // The result is the time since local midnight minus the reference, wrapped into one day. For
  // example, 10 - 86000 = -85990, and adding 86400 gives 410. At 13:14:15, 47655 - 47655.5 = -0.5,
  // which becomes 86399.5.
  const Case cases[] = {
      {1, 0, 0, 0.0f, 3600.0f},
      {0, 0, 10, 86000.0f, 410.0f},
      {13, 14, 15, 47655.0f, 0.0f},
      {13, 14, 15, 47655.5f, 86399.5f},
      {23, 59, 59, 0.0f, 86399.0f},
      {0, 0, 0, -100.0f, 100.0f},
  };
  for (const Case& c : cases) {
    // July 1 in New York falls in daylight saving, so the midnight used is the zone's local one.
    t.at_local(2026, 7, 1, c.hour, c.minute, c.second);  // daylight saving in effect
    EXPECT_EQ(SECNDS(&c.reference), c.want) << c.hour << ":" << c.minute << ":" << c.second;
    EXPECT_EQ(fortran_f_secnds(&c.reference), c.want);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN reference carries through to the result.
  EXPECT_TRUE(std::isnan(SECNDS(&nan)));
}

TEST(ProcessTimes, EtimeGivesUserAndSystemSecondsAndTheirSum) {
  ProcessTimesFeed feed;
  // The feed counts in 100 ns ticks, so 12345678 ticks read as 1.2345678 s.
  ProcessTimesFeed::user = 12345678;
  ProcessTimesFeed::kernel = 5000000;
  float tarray[2] = {-1, -1};
  float sum = ETIME(tarray);
  EXPECT_EQ(tarray[0], 1.2345678f);
  EXPECT_EQ(tarray[1], 0.5f);
  EXPECT_EQ(sum, static_cast<float>(1.2345678f + 0.5f));
  // A failed reading leaves the array as it is; the result is its sum.
  ProcessTimesFeed::fail = true;
  tarray[0] = 2.0f;
  tarray[1] = 0.25f;
  EXPECT_EQ(ETIME(tarray), 2.25f);
  EXPECT_EQ(tarray[0], 2.0f);
  EXPECT_EQ(tarray[1], 0.25f);
}

TEST(ProcessTimes, DtimeAlternatesItsSnapshotsAndSkipsAFailedReading) {
  // DTIME's snapshots are process-wide: a fresh process for them.
  auto r = run_in_child([] {
    ProcessTimesFeed feed;
    float a[2] = {-1, -1};
    auto step = [&](std::int64_t user, std::int64_t kernel, bool fail) {
      ProcessTimesFeed::user = user;
      ProcessTimesFeed::kernel = kernel;
      ProcessTimesFeed::fail = fail;
      float sum = DTIME(a);
      std::printf("%g %g %g|", a[0], a[1], sum);
    };
    // The fourth call is measured from the first call's 1.0/0.2 reading, giving 1 and 0.1. The
    // fifth is measured from the fourth's 2.0/0.3, giving 0.1 and 0.
    step(10000000, 2000000, false);   // since the start: 1 s user, 0.2 s system
    step(15000000, 2500000, false);   // since the first call
    step(99000000, 99000000, true);   // failed: the array stays
    step(20000000, 3000000, false);   // since the first call again
    step(21000000, 3000000, false);
  });
  EXPECT_EQ(r.out, "1 0.2 1.2|0.5 0.05 0.55|0.5 0.05 0.55|1 0.1 1.1|0.1 0 0.1|");
}

TEST(ProcessTimes, OperatingSystemsAccounting) {
  auto r = run_in_child([] {
    volatile double x = 0;
    // Real work makes sure the process has user time above zero.
    for (int i = 0; i < 20000000; ++i) x = x + std::sqrt(static_cast<double>(i));
    float e[2] = {-1, -1}, d[2] = {-1, -1};
    // On 32-bit x86 the result and the sum below may carry extended precision
    // until stored: both are compared as stored REAL*4 values.
    volatile float esum = ETIME(e);
    float dsum = DTIME(d);
    // The first DTIME is the processor time since the start, as ETIME's.
    bool first_like_etime = std::fabs(d[0] - e[0]) < 0.02f && std::fabs(d[1] - e[1]) < 0.02f;
    float d2[2] = {-1, -1};
    // A second DTIME straight after the first should see under 0.02 s of each time.
    DTIME(d2);
    // The sum is made in double and then rounded once to float.
    volatile float want = static_cast<float>(double{e[0]} + e[1]);
    std::printf("%d %d %d %d %d", esum == want, e[0] > 0.0f,
                first_like_etime, dsum > 0.0f, d2[0] >= 0.0f && d2[0] < 0.02f && d2[1] >= 0.0f && d2[1] < 0.02f);
  });
  EXPECT_EQ(r.out, "1 1 1 1 1");
}
