// The platform layer's time calls: conversions and their refusals, zone
// rules, the system clock, process times and the process token.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/errors.h"
#include "platform/time.h"
#include "support/child.h"
#include "support/system.h"
#include "test_time_support.h"

using testing_support::run_in_child;
using time_testing::FixedTime;
using time_testing::utc;

// Each value must be refused by all three conversions, and each refusal leaves errno at 22. The
// far-future value is one second past the last one that converts; it is skipped where the host's C
// run-time converts it anyway.
TEST(Conversions, RefuseNegativeAndFarFutureValues) {
  FixedTime t("UTC");
  struct Case {
    plat::time_t value;
    bool wine_converts;  // Wine's C run-time converts times after the year 3000
  };
  for (const Case& c : {Case{-1, false}, Case{-86400, false}, Case{32535216000, true}}) {
    if (c.wine_converts && testing_support::under_wine()) continue;
    // errno is cleared before each case, so the check at the end sees only what these three calls
    // set.
    plat::set_errno(0);
    EXPECT_EQ(plat::localtime(&c.value), nullptr) << c.value;
    EXPECT_EQ(plat::gmtime(&c.value), nullptr) << c.value;
    EXPECT_EQ(plat::ctime(&c.value), nullptr) << c.value;
    EXPECT_EQ(plat::get_errno(), 22);
  }
  // A null pointer also gives null; errno is not checked for it.
  EXPECT_EQ(plat::localtime(nullptr), nullptr);
  // One second before the refused value still converts. Its year field, 1100, places it in year
  // 3000, so the limit lies at the end of that year.
  plat::time_t last = 32535215999;
  ASSERT_NE(plat::gmtime(&last), nullptr);
  EXPECT_EQ(plat::gmtime(&last)->tm_year, 3000 - 1900);
}

// The second case is utc(2038, 1, 19, 3, 14, 8) = 2147483648, one past the largest signed 32-bit
// value, so ctime must take wider times. The day keeps two digits ("01"), and the text ends in a
// newline.
TEST(Conversions, CtimeLayoutBeyond32Bits) {
  FixedTime t("UTC");
  struct Case {
    plat::time_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "Thu Jan 01 00:00:00 1970\n"},
      {utc(2038, 1, 19, 3, 14, 8), "Tue Jan 19 03:14:08 2038\n"},
      {utc(2100, 3, 1, 23, 5, 9), "Mon Mar 01 23:05:09 2100\n"},
  };
  for (const Case& c : cases) {
    const char* s = plat::ctime(&c.value);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, c.text);
  }
}

// POSIX TZ offsets count hours west, so "JST-9" gives -32400 and "NPT-5:45" gives -(5×3600 +
// 45×60) = -20700. A trailing daylight name turns daylight on. The final "UTC" follows
// "NST3:30NDT" and checks that the daylight flag goes back to 0.
TEST(ZoneRules, TimezoneDstbiasAndDaylightFromTz) {
  FixedTime t("UTC", utc(2026, 5, 1));
  struct Case {
    const char* tz;
    long timezone;
    int daylight;
  };
  const Case cases[] = {
      {"UTC", 0, 0},           {"EST5EDT", 18000, 1},    {"PST8PDT", 28800, 1},
      {"JST-9", -32400, 0},    {"IST-5:30", -19800, 0},  {"NPT-5:45", -20700, 0},
      {"NST3:30NDT", 12600, 1}, {"UTC", 0, 0},
  };
  for (const Case& c : cases)
    // A one-hour shift, with daylight saving or without.
    time_testing::expect_zone_values(c.tz, c.timezone, -3600, c.daylight != 0);
}

// _ftime splits the fixed clock into whole seconds and milliseconds (987654321 ns is truncated to
// 987). It reports the zone as minutes west (18000 / 60 = 300) and the daylight flag for that
// instant, which is 1 in July.
TEST(ZoneRules, FtimeReportsTheZoneAndDaylightSaving) {
  FixedTime t(time_testing::kNewYork, utc(2026, 7, 1, 12), 987654321);
  plat::_timeb now{};
  plat::_ftime(&now);
  EXPECT_EQ(now.time, utc(2026, 7, 1, 12));
  EXPECT_EQ(now.millitm, 987);
  EXPECT_EQ(now.timezone, 300);
  EXPECT_EQ(now.dstflag, 1);
  // Only the instant moves, not the zone, so the January reading shows dstflag 0.
  t.at(utc(2026, 1, 1, 12));
  plat::_ftime(&now);
  EXPECT_EQ(now.dstflag, 0);
}

TEST(SystemTime, GetAndSetThroughTheClock) {
  // The instant is given in UTC; in Tokyo it is already 1 March. GetSystemTime reports UTC fields,
  // so the day stays 29 February, a Thursday (wDayOfWeek 4, counting from Sunday as 0).
  FixedTime t(time_testing::kTokyo, utc(2024, 2, 29, 23, 59, 58), 999000000);
  plat::SYSTEMTIME st{};
  plat::GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 2);
  EXPECT_EQ(st.wDay, 29);
  EXPECT_EQ(st.wDayOfWeek, 4);
  EXPECT_EQ(st.wHour, 23);
  EXPECT_EQ(st.wMinute, 59);
  EXPECT_EQ(st.wSecond, 58);
  EXPECT_EQ(st.wMilliseconds, 999);

  auto& asked = time_testing::set_requests();
  // FixedTime has already installed the fixed clock. This assertion stops the test before any
  // SetSystemTime call could reach the machine's clock.
  ASSERT_EQ(plat::seam::set_wall_clock(&time_testing::kFixedClock), &time_testing::kFixedClock);
  struct Case {
    plat::SYSTEMTIME request;
    bool valid;
    std::int64_t seconds;
    // Wine's SystemTimeToFileTime takes 29 February of every year and years
    // after 30827.
    bool wine_takes;
  };
  // The fields follow SYSTEMTIME order: year, month, day of week (0, not used), day, hour, minute,
  // second, milliseconds. 2400 is a leap year and 2100 is not, and 31 April does not exist.
  // 1601-01-01 lies 11644473600 seconds before 1970.
  const Case cases[] = {
      {{2400, 2, 0, 29, 1, 2, 3, 4}, true, utc(2400, 2, 29, 1, 2, 3), false},
      {{1601, 1, 0, 1, 0, 0, 0, 0}, true, -11644473600, false},
      {{2100, 2, 0, 29, 0, 0, 0, 0}, false, 0, true},
      {{2026, 4, 0, 31, 0, 0, 0, 0}, false, 0, false},
      {{30828, 1, 0, 1, 0, 0, 0, 0}, false, 0, true},
  };
  for (const Case& c : cases) {
    asked.clear();
    // The last error is cleared so the invalid branch shows that SetSystemTime itself set 87.
    plat::SetLastError(0);
    if (c.wine_takes && testing_support::under_wine()) {
      EXPECT_TRUE(plat::SetSystemTime(&c.request)) << c.request.wYear;
      EXPECT_EQ(asked.size(), 1u);
      continue;
    }
    EXPECT_EQ(plat::SetSystemTime(&c.request), c.valid) << c.request.wYear;
    if (c.valid) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].seconds, c.seconds);
      // The milliseconds become nanoseconds in the request: 4 ms arrives as 4000000.
      EXPECT_EQ(asked[0].nanoseconds, c.request.wMilliseconds * 1000000);
    } else {
      // A refused request never reaches the clock's set function.
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(plat::GetLastError(), 87u);
    }
  }
}

TEST(ProcessTimes, OnlyTheCallingProcessAndItsStart) {
  plat::FILETIME c{}, e{}, k{}, u{};
  // Only the current process's handle is accepted; any other handle fails with last error 6.
  EXPECT_FALSE(plat::GetProcessTimes(reinterpret_cast<plat::HANDLE>(0x1234), &c, &e, &k, &u));
  EXPECT_EQ(plat::GetLastError(), 6u);
  ASSERT_TRUE(plat::GetProcessTimes(plat::GetCurrentProcess(), &c, &e, &k, &u));
  // The exit time stays zero while the process runs.
  EXPECT_EQ(e.dwLowDateTime | e.dwHighDateTime, 0u);
  // The creation time, in 100-ns units since 1601, lies a little before now.
  std::int64_t created = static_cast<std::int64_t>((std::uint64_t{c.dwHighDateTime} << 32) | c.dwLowDateTime);
  // 116444736000000000 is the 11644473600 seconds from 1601 to 1970 times 10^7 units per second.
  // Subtracting it and dividing by 10^7 gives Unix seconds.
  std::int64_t created_unix = (created - 116444736000000000LL) / 10000000;
  std::int64_t now = plat::time(nullptr);
  // The start may not lie after now, with one second of slack for truncation, and may not lie more
  // than an hour before it.
  EXPECT_LE(created_unix, now + 1);
  EXPECT_GE(created_unix, now - 3600);
}

TEST(Token, OpenLookUpAdjustClose) {
  plat::HANDLE token = nullptr;
  EXPECT_FALSE(plat::OpenProcessToken(reinterpret_cast<plat::HANDLE>(0x1234), plat::TOKEN_QUERY, &token));
  plat::LUID luid{};
  // An unknown privilege name fails with 1313, while the clock right's name is found.
  EXPECT_FALSE(plat::LookupPrivilegeValueA(nullptr, "SeNoSuchPrivilege", &luid));
  EXPECT_EQ(plat::GetLastError(), 1313u);
  ASSERT_TRUE(plat::LookupPrivilegeValueA(nullptr, plat::SE_SYSTEMTIME_NAME, &luid));

  // Without the right to adjust, nothing changes.
  ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_QUERY, &token));
  // One entry asks to enable the clock right. The token was opened with TOKEN_QUERY only, so the
  // adjustment fails with 5.
  plat::TOKEN_PRIVILEGES p{1, {{luid, plat::SE_PRIVILEGE_ENABLED}}};
  EXPECT_FALSE(plat::AdjustTokenPrivileges(token, false, &p, 0, nullptr, nullptr));
  EXPECT_EQ(plat::GetLastError(), 5u);
  EXPECT_TRUE(plat::CloseHandle(token));
  // A second close of the same handle fails.
  EXPECT_FALSE(plat::CloseHandle(token));  // closed already
  EXPECT_FALSE(plat::CloseHandle(reinterpret_cast<plat::HANDLE>(0x1234)));
  EXPECT_EQ(plat::GetLastError(), 6u);
  // A null token with a null list fails with the same last error as an unknown handle.
  EXPECT_FALSE(plat::AdjustTokenPrivileges(nullptr, true, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(plat::GetLastError(), 6u);
}

TEST(Token, AProcessWithoutTheRightCannotEnableIt) {
  // Giving up the right lasts for the life of the process, so it happens in a child. Exit status 3
  // reports that it could not be given up.
  auto r = run_in_child([] {
    if (!testing_support::give_up_clock_right()) std::_Exit(3);
    plat::HANDLE token = nullptr;
    plat::OpenProcessToken(plat::GetCurrentProcess(),
                           plat::TOKEN_ADJUST_PRIVILEGES | plat::TOKEN_QUERY, &token);
    plat::LUID clock{};
    plat::LookupPrivilegeValueA(nullptr, plat::SE_SYSTEMTIME_NAME, &clock);
    plat::TOKEN_PRIVILEGES p{1, {{clock, plat::SE_PRIVILEGE_ENABLED}}};
    plat::TOKEN_PRIVILEGES before{};
    std::uint32_t size = 0;
    // Once the right is gone, enabling it reports success but sets last error 1300. The previous
    // state and its size are still filled in.
    bool ok = plat::AdjustTokenPrivileges(token, false, &p, sizeof before, &before, &size);
    // The previous state lists at most the clock's right, not enabled, and
    // its length is that of the list.
    bool listed_off = before.PrivilegeCount == 0 ||
                      (before.PrivilegeCount == 1 && before.Privileges[0].Luid.LowPart == clock.LowPart &&
                       (before.Privileges[0].Attributes & plat::SE_PRIVILEGE_ENABLED) == 0);
    // The size is the header up to Privileges plus one LUID_AND_ATTRIBUTES per listed entry; an
    // empty list gives just the offset.
    bool length = size == offsetof(plat::TOKEN_PRIVILEGES, Privileges) +
                              before.PrivilegeCount * sizeof(plat::LUID_AND_ATTRIBUTES);
    std::printf("%d %u %d %d", ok, static_cast<unsigned>(plat::GetLastError()), listed_off, length);
    plat::CloseHandle(token);
  });
  ASSERT_TRUE(r.exited);
  ASSERT_NE(r.status, 3) << "could not give up the right to set the clock";
  // Expected output: success, last error 1300, the previous state as described, and a matching
  // size.
  EXPECT_EQ(r.out, "1 1300 1 1");
}
