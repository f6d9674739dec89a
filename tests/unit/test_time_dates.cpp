// Calendar dates and times of day at chosen dates and zones, and what
// setting the clock asks for (on a fixed clock; the machine's clock is never
// set).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"
#include "support/system.h"
#include "test_time_support.h"

using testing_support::run_in_child;
using time_testing::FixedTime;
using time_testing::text_of;
using time_testing::utc;

namespace {

struct Date {
  int year, month, day;
};

}  // namespace

TEST(TextDates, DateAndDate4) {
  FixedTime t(time_testing::kNewYork);
  struct Case {
    Date at;
    std::size_t len;
    std::string date, date4;
  };
  const Case cases[] = {
      {{2026, 1, 4}, 9, "4-Jan-26 #", "4-Jan-202#"},
      {{2000, 1, 14}, 9, "14-Jan-00#", "14-Jan-20#"},
      {{2000, 1, 4}, 9, "4-Jan-00 #", "4-Jan-200#"},
      {{2005, 1, 14}, 9, "14-Jan-5 #", "14-Jan-20#"},
      {{2026, 1, 14}, 11, "14-Jan-26  #", "14-Jan-2026#"},
      {{2026, 12, 31}, 15, "31-Dec-26      #", "31-Dec-2026    #"},
      {{2026, 5, 1}, 4, "1-Ma#", "1-Ma#"},
  };
  for (const Case& c : cases) {
    // Late in the evening: the local date, not the UTC one.
    t.at_local(c.at.year, c.at.month, c.at.day, 23, 30, 0);
    EXPECT_EQ(text_of(&DATE, c.len), c.date) << c.at.year << "-" << c.at.month << "-" << c.at.day;
    EXPECT_EQ(text_of(&DATE4, c.len), c.date4) << c.at.year << "-" << c.at.month << "-" << c.at.day;
  }
}

TEST(TextDates, JulianDates) {
  FixedTime t(time_testing::kTokyo);
  struct Case {
    Date at;
    std::size_t len;
    std::string jdate, jdate4;
  };
  const Case cases[] = {
      {{2026, 2, 5}, 8, "26036   #", "2026036 #"},
      {{2026, 2, 5}, 10, "26036     #", "2026036   #"},
      {{2026, 2, 5}, 5, "26036#", "20260#"},
      {{2024, 12, 31}, 10, "24366     #", "2024366   #"},
      {{2007, 1, 1}, 12, "07001       #", "2007001     #"},
  };
  for (const Case& c : cases) {
    t.at_local(c.at.year, c.at.month, c.at.day, 0, 30, 0);  // early morning: the local date
    EXPECT_EQ(text_of(&JDATE, c.len), c.jdate);
    EXPECT_EQ(text_of(&JDATE4, c.len), c.jdate4);
  }
}

TEST(NumericDates, IdateIdate4FIdateItime) {
  FixedTime t(time_testing::kNewYork);
  struct Case {
    Date at;
    std::int32_t year2, year4;
  };
  const Case cases[] = {
      {{1999, 12, 31}, 99, 1999}, {{2000, 1, 1}, 0, 2000},   {{2026, 2, 5}, 26, 2026},
      {{2095, 6, 30}, 95, 2095},  {{2096, 2, 29}, 96, 1996}, {{1996, 3, 1}, 96, 1996},
  };
  for (const Case& c : cases) {
    t.at_local(c.at.year, c.at.month, c.at.day, 21, 7, 8);
    std::int32_t m = -1, d = -1, y = -1;
    IDATE(&m, &d, &y);
    EXPECT_EQ((std::array<std::int32_t, 3>{m, d, y}),
              (std::array<std::int32_t, 3>{c.at.month, c.at.day, c.year2}));
    IDATE4(&m, &d, &y);
    EXPECT_EQ((std::array<std::int32_t, 3>{m, d, y}),
              (std::array<std::int32_t, 3>{c.at.month, c.at.day, c.year4}));
    std::array<std::int32_t, 3> values{-1, -1, -1};
    F_IDATE(values.data());
    EXPECT_EQ(values, (std::array<std::int32_t, 3>{c.at.day, c.at.month, c.year2}));
    ITIME(values.data());
    EXPECT_EQ(values, (std::array<std::int32_t, 3>{21, 7, 8}));
  }
}

TEST(BrokenDown, LtimeAndGmtime) {
  FixedTime t("UTC");
  using Nine = std::array<std::int32_t, 9>;
  Nine l{}, g{};
  std::int32_t zero = 0;
  LTIME(&zero, l.data());
  GMTIME(&zero, g.data());
  EXPECT_EQ(l, (Nine{0, 0, 0, 1, 0, 70, 4, 1, 0}));
  EXPECT_EQ(g, (Nine{0, 0, 0, 1, 0, 70, 4, 0, 0}));

  // 2026-07-04 16:05:09 UTC, a Saturday, day 185 of the year, in New York
  // under daylight saving.
  time_testing::set_zone(time_testing::kNewYork);
  std::int32_t when = static_cast<std::int32_t>(utc(2026, 7, 4, 16, 5, 9));
  LTIME(&when, l.data());
  GMTIME(&when, g.data());
  EXPECT_EQ(l, (Nine{9, 5, 12, 4, 6, 26, 6, 185, 1}));
  EXPECT_EQ(g, (Nine{9, 5, 16, 4, 6, 126, 6, 184, 0}));

  // A value the C run-time cannot convert.
  std::int32_t negative = -1;
  LTIME(&negative, l.data());
  GMTIME(&negative, g.data());
  EXPECT_EQ(l, (Nine{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(g, l);
}

TEST(CtimeText, FdateAndCtimeCopyLikeStrncpy) {
  FixedTime t(time_testing::kNewYork);
  t.at_local(2026, 2, 5, 7, 8, 9);
  const std::string line = "Thu Feb 05 07:08:09 2026\n";
  EXPECT_EQ(text_of(&FDATE, 24), line.substr(0, 24) + "#");
  EXPECT_EQ(text_of(&FDATE, 25), line + "#");
  EXPECT_EQ(text_of(&FDATE, 30), line + std::string(5, '\0') + "#");
  EXPECT_EQ(text_of(&FDATE, 3), "Thu#");

  std::int32_t when = static_cast<std::int32_t>(utc(2000, 2, 29, 23, 59, 59));
  std::string buf(26, '#');
  CTIME(buf.data(), 25, &when);
  EXPECT_EQ(buf, "Tue Feb 29 18:59:59 2000\n#");
  std::int32_t zero = 0;
  CTIME(buf.data(), 26, &zero);
  EXPECT_EQ(buf, std::string("Wed Dec 31 19:00:00 1969\n\0", 26));
  std::int32_t negative = -5;
  CTIME(buf.data(), 25, &negative);
  EXPECT_EQ(buf, std::string(25, ' ') + '\0');
}

TEST(SystemClock, GetdatAndGettimReadUtc) {
  FixedTime t(time_testing::kTokyo, utc(2026, 12, 31, 12, 34, 56), 789999999);
  std::int32_t y = -1, m = -1, d = -1;
  GETDAT(&y, &m, &d);
  EXPECT_EQ((std::array<std::int32_t, 3>{y, m, d}), (std::array<std::int32_t, 3>{2026, 12, 31}));
  std::int32_t h = -1, mi = -1, s = -1, hs = -1;
  GETTIM(&h, &mi, &s, &hs);
  EXPECT_EQ((std::array<std::int32_t, 4>{h, mi, s, hs}), (std::array<std::int32_t, 4>{12, 34, 56, 78}));
}

TEST(SystemClock, GetdatWithAMissingArgumentSetsErrno22) {
  FixedTime t("UTC", utc(2026, 1, 2));
  for (int missing = 0; missing < 3; ++missing) {
    std::int32_t v[3] = {-7, -7, -7};
    std::int32_t* args[3] = {&v[0], &v[1], &v[2]};
    args[missing] = missing == 1 ? static_cast<std::int32_t*>(DRAVPORT_OMITTED) : nullptr;
    plat::set_errno(0);
    GETDAT(args[0], args[1], args[2]);
    EXPECT_EQ(plat::get_errno(), 22);
    EXPECT_EQ(v[0], -7);
    EXPECT_EQ(v[1], -7);
    EXPECT_EQ(v[2], -7);
  }
}

TEST(SettingTheClock, SetdatAndSettimAskForTheirFieldsOnly) {
  FixedTime t(time_testing::kNewYork, utc(2026, 3, 10, 22, 15, 30), 250000000);
  // Never the machine's clock.
  ASSERT_EQ(plat::seam::set_wall_clock(&time_testing::kFixedClock), &time_testing::kFixedClock);
  auto& asked = time_testing::set_requests();
  struct Case {
    bool date;
    std::int32_t a, b, c, d;
    std::int64_t seconds;
    std::int32_t nanoseconds;
  };
  const Case cases[] = {
      // The date changes, the UTC time of day stays (milliseconds included).
      {true, 2027, 1, 31, 0, utc(2027, 1, 31, 22, 15, 30), 250000000},
      // Each value keeps its low 16 bits.
      {true, 65536 + 2030, 65536 + 6, 15, 0, utc(2030, 6, 15, 22, 15, 30), 250000000},
      // The time of day changes, hundredths x 10 as milliseconds.
      {false, 8, 9, 10, 50, utc(2026, 3, 10, 8, 9, 10), 500000000},
      {false, 23, 59, 59, 99, utc(2026, 3, 10, 23, 59, 59), 990000000},
  };
  for (const Case& c : cases) {
    asked.clear();
    std::int32_t result = c.date ? SETDAT(&c.a, &c.b, &c.c) : SETTIM(&c.a, &c.b, &c.c, &c.d);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].seconds, c.seconds);
    EXPECT_EQ(asked[0].nanoseconds, c.nanoseconds);
  }
}

TEST(SettingTheClock, InvalidFieldsAndRefusalsGiveZero) {
  FixedTime t("UTC", utc(2026, 3, 10, 22, 15, 30));
  // Never the machine's clock.
  ASSERT_EQ(plat::seam::set_wall_clock(&time_testing::kFixedClock), &time_testing::kFixedClock);
  auto& asked = time_testing::set_requests();
  struct Case {
    bool date;
    std::int32_t a, b, c, d;
    bool wine_takes;  // Wine's SystemTimeToFileTime takes 29 February of every year
  };
  const Case invalid[] = {
      {true, 2026, 13, 1, 0, false}, {true, 2026, 2, 29, 0, true},  {true, 2026, 0, 1, 0, false},
      {true, 1600, 1, 1, 0, false},  {false, 24, 0, 0, 0, false},   {false, 12, 60, 0, 0, false},
      {false, 12, 0, 60, 0, false},  {false, 12, 0, 0, 100, false}, {false, -1, 0, 0, 0, false},
  };
  std::size_t wine_took = 0;
  for (const Case& c : invalid) {
    const bool taken = c.wine_takes && testing_support::under_wine();
    std::int32_t result = c.date ? SETDAT(&c.a, &c.b, &c.c) : SETTIM(&c.a, &c.b, &c.c, &c.d);
    EXPECT_EQ(result, taken ? 1 : 0) << c.a << " " << c.b << " " << c.c << " " << c.d;
    wine_took += taken;
  }
  EXPECT_EQ(asked.size(), wine_took);
  EXPECT_EQ(plat::GetLastError(), 87u);

  // A clock that refuses: the process may not set it.
  asked.clear();
  time_testing::set_answer() = 1314;
  std::int32_t y = 2024, m = 2, d = 29;
  EXPECT_EQ(SETDAT(&y, &m, &d), 0);
  EXPECT_EQ(asked.size(), 1u);
}

TEST(SettingTheClock, AProcessWithoutTheRightIsRefusedByTheSystem) {
  // In a child that has given up the right to set the clock for good, the
  // machine's own clock refuses the request.
  auto r = run_in_child([] {
    if (!testing_support::give_up_clock_right()) std::_Exit(3);  // the clock may not be safe: do not try
    std::int32_t h = -1, mi = -1, s = -1, hs = -1;
    GETTIM(&h, &mi, &s, &hs);
    std::int32_t result = SETTIM(&h, &mi, &s, &hs);
    std::printf("%d %u", result, static_cast<unsigned>(plat::GetLastError()));
  });
  ASSERT_TRUE(r.exited);
  ASSERT_NE(r.status, 3) << "could not give up the right to set the clock";
  // Wine looks at no right when setting the clock: it takes a request within
  // half a second of its own clock as done, and refuses others with 1314.
  EXPECT_EQ(r.out, testing_support::under_wine() ? "1 0" : "0 1314");
}
