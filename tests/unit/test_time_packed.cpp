// Packed time: local calendar fields to seconds since 1970 and back, in UTC
// and in zones with daylight saving.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "dravport.h"
#include "platform/errors.h"
#include "test_time_support.h"

using time_testing::FixedTime;
using time_testing::utc;

namespace {

using Fields = std::array<std::int16_t, 6>;

std::int32_t pack(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  const Fields f{static_cast<std::int16_t>(year),  static_cast<std::int16_t>(month),
                 static_cast<std::int16_t>(day),   static_cast<std::int16_t>(hour),
                 static_cast<std::int16_t>(minute), static_cast<std::int16_t>(second)};
  std::int32_t packed = 12345;
  PACKTIMEQQ(&packed, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
  return packed;
}

Fields unpack(std::int32_t packed) {
  Fields f{99, 99, 99, 99, 99, 99};
  UNPACKTIMEQQ(&packed, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
  return f;
}

std::int32_t pack(const Fields& f) { return pack(f[0], f[1], f[2], f[3], f[4], f[5]); }

// Checks that unpacking and packing again gives back every value from first
// to last in steps of step seconds, except local times that occur twice.
void expect_round_trips(std::int64_t first, std::int64_t last, std::int64_t step) {
  int checked = 0;
  for (std::int64_t t = first; t <= last; t += step) {
    const Fields f = unpack(static_cast<std::int32_t>(t));
    const bool repeated = unpack(static_cast<std::int32_t>(t - 3600)) == f ||
                          unpack(static_cast<std::int32_t>(t + 3600)) == f;
    if (repeated) continue;
    ASSERT_EQ(pack(f), t) << f[0] << "-" << f[1] << "-" << f[2] << " " << f[3] << ":" << f[4] << ":" << f[5];
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

TEST(Packing, FieldsOutOfRangeAndLimitsInUtc) {
  FixedTime t("UTC");
  struct Case {
    int year, month, day, hour, minute, second;
    std::int64_t want;
  };
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},
      {2000, 3, 1, 0, 0, 0, 951868800},
      {1999, 13, 1, 0, 0, 0, utc(2000, 1, 1)},
      {2000, 0, 1, 0, 0, 0, utc(1999, 12, 1)},
      {1969, 13, 1, 0, 0, 0, 0},
      {2001, -11, 1, 0, 0, 0, utc(2000, 1, 1)},
      {1999, 25, 1, 0, 0, 0, utc(2001, 1, 1)},
      {2000, 3, 0, 0, 0, 0, utc(2000, 2, 29)},
      {2000, 3, 1, 24, 0, 0, utc(2000, 3, 2)},
      {2000, 1, 1, 0, 0, -1, utc(1999, 12, 31, 23, 59, 59)},
      {2024, 2, 29, 12, 61, 75, utc(2024, 2, 29, 13, 2, 15)},
      {2038, 1, 19, 3, 14, 7, 2147483647},
      {1969, 1, 1, 0, 0, 0, -1},
      {1969, 12, 31, 23, 59, 59, -1},
      {2039, 1, 1, 0, 0, 0, -1},
      {2038, 1, 19, 3, 14, 8, -1},
      {2038, 12, 31, 0, 0, 0, -1},
      {2038, 1, 1, 32767, 32767, 32767, -1},
      {1970, 1, 1, 0, 0, -1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pack(c.year, c.month, c.day, c.hour, c.minute, c.second), c.want)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
}

TEST(Packing, ZoneOffsetAndDaylightSaving) {
  FixedTime t(time_testing::kNewYork);
  EXPECT_EQ(pack(1970, 1, 1), 18000);
  EXPECT_EQ(pack(2026, 1, 15, 12), utc(2026, 1, 15, 17));       // standard time
  EXPECT_EQ(pack(2026, 7, 15, 12), utc(2026, 7, 15, 16));       // daylight saving
  EXPECT_EQ(pack(2038, 1, 18, 22, 14, 7), 2147483647);
  EXPECT_EQ(pack(2038, 1, 18, 23, 0, 0), -1);  // past 32 bits once the zone is added

  // East of UTC, the first hours of 1970 lie before the epoch.
  time_testing::set_zone(time_testing::kBerlinWinter);
  EXPECT_EQ(pack(1970, 1, 1, 0, 30), -1);
  EXPECT_EQ(pack(1970, 1, 1, 1, 30), 1800);
}

TEST(Packing, FailuresLeaveErrnoAlone) {
  FixedTime t(time_testing::kBerlinWinter);
  plat::set_errno(0);
  EXPECT_EQ(pack(1969, 1, 1), -1);
  EXPECT_EQ(pack(1970, 1, 1), -1);  // refused by the local conversion
  EXPECT_EQ(plat::get_errno(), 0);
}

TEST(Unpacking, NegativeValuesGiveMinusOneEverywhere) {
  FixedTime t("UTC");
  const Fields all_minus_one{-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(unpack(-1), all_minus_one);
  EXPECT_EQ(unpack(std::numeric_limits<std::int32_t>::min()), all_minus_one);
  EXPECT_EQ(unpack(0), (Fields{1970, 1, 1, 0, 0, 0}));
  EXPECT_EQ(unpack(2147483647), (Fields{2038, 1, 19, 3, 14, 7}));
}

TEST(RoundTrip, NewYorkAcrossBothDaylightSavingChanges) {
  FixedTime t(time_testing::kNewYork);
  // 2026: daylight saving from 8 March 02:00 to 1 November 02:00, every
  // 37 seconds through both days.
  expect_round_trips(utc(2026, 3, 7, 12), utc(2026, 3, 9, 12), 37);
  expect_round_trips(utc(2026, 10, 31, 12), utc(2026, 11, 2, 12), 37);
  // Each second around the changes themselves.
  expect_round_trips(utc(2026, 3, 8, 6, 50), utc(2026, 3, 8, 7, 10), 1);
  expect_round_trips(utc(2026, 11, 1, 4, 50), utc(2026, 11, 1, 6, 10), 1);
  // A year under the older rules (April to October), and a whole year
  // under today's.
  expect_round_trips(utc(2006, 1, 1), utc(2007, 1, 1), 2221);
  expect_round_trips(utc(2026, 1, 1), utc(2027, 1, 1), 2221);
}

TEST(RoundTrip, UtcOverTheWholeRange) {
  FixedTime t("UTC");
  expect_round_trips(0, 2147483647, 604800 + 3607);
  expect_round_trips(2147483647 - 100000, 2147483647, 997);
}
