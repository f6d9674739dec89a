// Shared by the time tests: a wall clock fixed at a chosen instant that
// records what setting it would ask for, chosen process times, and zones
// set through the environment.
//
// The zones are given in the form the C libraries of Linux and Windows both
// read from TZ: a three-letter name, the offset west of UTC, and the name of
// daylight saving when the zone has it (under the rules of the United
// States, which both apply when TZ names no rules).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/time.h"
#include "support/system.h"

// <cerrno> names an error number ETIME; in these tests it is the routine.
#include <cerrno>
#undef ETIME

namespace time_testing {

inline constexpr const char* kNewYork = "EST5EDT";
inline constexpr const char* kTokyo = "JST-9";
inline constexpr const char* kBerlinWinter = "CET-1";  // its standard time only

struct Instant {
  std::int64_t seconds;
  std::int32_t nanoseconds;
};

inline Instant& clock_now() {
  static Instant now{0, 0};
  return now;
}
inline std::vector<Instant>& set_requests() {
  static std::vector<Instant> requests;
  return requests;
}
// What the fixed clock answers a request to set it (0: done).
inline std::uint32_t& set_answer() {
  static std::uint32_t answer = 0;
  return answer;
}

inline void read_fixed(std::int64_t* seconds, std::int32_t* nanoseconds) {
  *seconds = clock_now().seconds;
  *nanoseconds = clock_now().nanoseconds;
}
inline std::uint32_t set_fixed(std::int64_t seconds, std::int32_t nanoseconds) {
  set_requests().push_back({seconds, nanoseconds});
  return set_answer();
}
inline constexpr plat::seam::WallClock kFixedClock{read_fixed, set_fixed};

// A broken-down calendar time (daylight saving left to the zone).
inline std::tm calendar(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return tm;
}

// Seconds since 1970 of a UTC calendar time (proleptic Gregorian; the
// fields may run over, as in the C library's conversions).
inline std::int64_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::int64_t y = year + (month - 1) / 12 - (month < 1 && (month - 1) % 12 != 0);
  const int m = ((month - 1) % 12 + 12) % 12 + 1;
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
  const std::int64_t days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468 + (day - 1);
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

// Sets the zone rules (TZ) for the platform layer.
inline void set_zone(const char* tz) {
  testing_support::set_env("TZ", tz);
  plat::_tzset();
}

// Sets the zone tz and checks the three values the platform layer reads
// from it: seconds west of UTC, the daylight-saving bias, and whether the
// zone has daylight saving.
inline void expect_zone_values(const char* tz, long timezone, long dstbias, bool daylight) {
  set_zone(tz);
  long seconds = 1, bias = 1;
  int hours = -1;
  EXPECT_EQ(plat::_get_timezone(&seconds), 0);
  EXPECT_EQ(plat::_get_dstbias(&bias), 0);
  EXPECT_EQ(plat::_get_daylight(&hours), 0);
  EXPECT_EQ(seconds, timezone) << tz;
  EXPECT_EQ(bias, dstbias) << tz;
  EXPECT_EQ(hours != 0, daylight) << tz;
}

// Seconds since 1970 of a local calendar time in the current zone (the C
// library's own conversion; daylight saving decided by the zone).
inline std::int64_t local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm tm = calendar(year, month, day, hour, minute, second);
  return testing_support::local_time_value(&tm);
}

// For the life of the object: the fixed clock at an instant, in a zone.
class FixedTime {
 public:
  explicit FixedTime(const char* tz, std::int64_t seconds = 0, std::int32_t nanoseconds = 0) {
    at(seconds, nanoseconds);
    set_requests().clear();
    set_answer() = 0;
    plat::seam::set_wall_clock(&kFixedClock);
    set_zone(tz);
  }
  ~FixedTime() {
    plat::seam::set_wall_clock(nullptr);
    set_zone("UTC");
  }
  FixedTime(const FixedTime&) = delete;
  FixedTime& operator=(const FixedTime&) = delete;

  void at(std::int64_t seconds, std::int32_t nanoseconds = 0) { clock_now() = {seconds, nanoseconds}; }
  // Moves the clock to a local calendar time of the current zone.
  void at_local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    at(local(year, month, day, hour, minute, second));
  }
};

// Chosen process times (100-ns units) and whether reading them fails.
struct ProcessTimesFeed {
  static inline std::int64_t user = 0;
  static inline std::int64_t kernel = 0;
  static inline bool fail = false;
  static bool read(std::int64_t* u, std::int64_t* k) {
    if (fail) return false;
    *u = user;
    *k = kernel;
    return true;
  }
  ProcessTimesFeed() {
    user = kernel = 0;
    fail = false;
    plat::seam::set_process_times(&ProcessTimesFeed::read);
  }
  ~ProcessTimesFeed() { plat::seam::set_process_times(nullptr); }
};

// Calls a text routine on a buffer of len bytes and one guard byte '#'.
inline std::string text_of(void (*routine)(char*, std::size_t), std::size_t len) {
  std::string buf(len + 1, '#');
  routine(buf.data(), len);
  return buf;
}

}  // namespace time_testing
