// Shared by the time tests: a wall clock fixed at a chosen instant that
// records what setting it would ask for, chosen process times, and zones
// set through the environment.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/time.h"

// <cerrno> names an error number ETIME; in these tests it is the routine.
#include <cerrno>
#undef ETIME

namespace time_testing {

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

// Seconds since 1970 of a UTC calendar time.
inline std::int64_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm tm = calendar(year, month, day, hour, minute, second);
  return static_cast<std::int64_t>(timegm(&tm));
}

// Sets the zone rules (TZ) for the platform layer.
inline void set_zone(const char* tz) {
  setenv("TZ", tz, 1);
  plat::_tzset();
}

// Seconds since 1970 of a local calendar time in the current zone (the C
// library's own conversion; daylight saving decided by the zone).
inline std::int64_t local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  tzset();
  std::tm tm = calendar(year, month, day, hour, minute, second);
  return static_cast<std::int64_t>(mktime(&tm));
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

// Gives up the right to set the clock for the rest of the process (its
// effective and permitted sets); false when that cannot be made sure of.
inline bool give_up_clock_right() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~(1u << CAP_SYS_TIME);
  data[0].permitted &= ~(1u << CAP_SYS_TIME);
  data[0].inheritable &= ~(1u << CAP_SYS_TIME);
  syscall(SYS_capset, &header, data);
  __user_cap_data_struct check[2]{};
  return syscall(SYS_capget, &header, check) == 0 && (check[0].effective & (1u << CAP_SYS_TIME)) == 0 &&
         (check[0].permitted & (1u << CAP_SYS_TIME)) == 0;
}

}  // namespace time_testing
