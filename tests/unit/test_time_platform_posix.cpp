// The Linux back end's zones: the zone database's names and POSIX rules with
// their own dates and shifts, which the Windows C run-time's TZ cannot name;
// and the privileges its token knows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "dravport.h"
#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/time.h"
#include "test_time_support.h"

using time_testing::FixedTime;
using time_testing::utc;

// The offsets read as hours west, so "<+1030>-10:30" gives -37800. Its daylight zone, <+11>-11,
// lies half an hour further east, which gives a dstbias of -1800 instead of -3600. "Asia/Kolkata"
// has no daylight saving.
TEST(ZoneRules, ZoneDatabaseNamesAndPosixRules) {
  FixedTime t("UTC", utc(2026, 5, 1));
  struct Case {
    const char* tz;
    long timezone, dstbias;
    int daylight;
  };
  const Case cases[] = {
      {"America/New_York", 18000, -3600, 1},
      {"EST5EDT,M3.2.0,M11.1.0", 18000, -3600, 1},
      {"Asia/Kolkata", -19800, -3600, 0},
      {"Australia/Sydney", -36000, -3600, 1},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", -37800, -1800, 1},
  };
  for (const Case& c : cases) time_testing::expect_zone_values(c.tz, c.timezone, c.dstbias, c.daylight != 0);
}

// Packs noon on the 15th. The half-hour zone runs daylight saving from October to April, so
// January is at +11 (12:00 is 01:00 UTC) and July at +10:30 (01:30 UTC).
TEST(ZoneRules, PackingUnderAHalfHourShiftAndZoneNames) {
  FixedTime t("<+1030>-10:30<+11>-11,M10.1.0,M4.1.0");
  struct Case {
    const char* tz;
    std::int16_t month;
    std::int64_t want;
  };
  const Case cases[] = {
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 1, utc(2026, 1, 15, 1)},
      {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 7, utc(2026, 7, 15, 1, 30)},
      {"America/New_York", 1, utc(2026, 1, 15, 17)},
      {"America/New_York", 7, utc(2026, 7, 15, 16)},
      {"Europe/Berlin", 7, utc(2026, 7, 15, 10)},
  };
  for (const Case& c : cases) {
    // The zone changes from case to case inside one FixedTime, which sets UTC again when it ends.
    time_testing::set_zone(c.tz);
    const std::int16_t year = 2026, day = 15, hour = 12, zero = 0;
    std::int32_t packed = 12345;
    PACKTIMEQQ(&packed, &year, &c.month, &day, &hour, &zero, &zero);
    EXPECT_EQ(packed, c.want) << c.tz << " month " << c.month;
  }
}

TEST(Token, OnlyTheRightToSetTheClockIsKnown) {
  plat::LUID luid{};
  EXPECT_FALSE(plat::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid));
  EXPECT_EQ(plat::GetLastError(), 1313u);
  ASSERT_TRUE(plat::LookupPrivilegeValueA(nullptr, plat::SE_SYSTEMTIME_NAME, &luid));
  // The clock right's identifier is 12 in the low part. Any other name, such as the shutdown
  // right, fails with 1313.
  EXPECT_EQ(luid.LowPart, 12u);
  EXPECT_EQ(luid.HighPart, 0);
}
