// The C run-time's clock and calendar calls, and the Win32 calls on the
// system clock, process times and the right to set the clock that the time
// routines make.
//
// Time values are 64-bit counts of seconds since 1970-01-01 00:00:00 UTC.
// As in the C run-time, localtime, gmtime and ctime refuse a negative value
// (and one after the year 3000): they return null and set errno 22.
//
// localtime, gmtime and ctime return storage of the calling thread that the
// next call of the same kind overwrites (localtime and gmtime share theirs).
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/handles.h"

namespace plat {

// ---- C run-time --------------------------------------------------------------

using time_t = std::int64_t;

// The current time; also stored through out when it is not null.
time_t time(time_t* out);

struct _timeb {
  time_t time;                  // seconds since 1970-01-01 00:00:00 UTC
  std::uint16_t millitm;        // milliseconds within that second
  std::int16_t timezone;        // minutes west of UTC, standard time
  std::int16_t dstflag;         // nonzero while daylight saving is in effect
};
void _ftime(_timeb* out);

// Broken-down local time, under the zone rules read by the last _tzset (the
// first call reads them when nothing has yet).
std::tm* localtime(const time_t* t);
// Broken-down Coordinated Universal Time.
std::tm* gmtime(const time_t* t);
// localtime's result as "Www Mmm dd hh:mm:ss yyyy\n" (24 characters and a
// newline, day of month with a leading zero), or null.
char* ctime(const time_t* t);

// Reads the zone rules from the environment variable TZ (a POSIX rule or a
// zone name; unset: the machine's zone) and sets the three values below.
void _tzset();
// Seconds west of UTC of standard time.
int _get_timezone(long* seconds);
// What daylight saving adds to _timezone: -3600 for a one-hour shift, and
// -3600 also in a zone without daylight saving.
int _get_dstbias(long* seconds);
// Nonzero when the zone has daylight saving.
int _get_daylight(int* hours);

// ---- Win32 ---------------------------------------------------------------------

struct FILETIME {
  std::uint32_t dwLowDateTime;
  std::uint32_t dwHighDateTime;
};

struct SYSTEMTIME {
  std::uint16_t wYear;
  std::uint16_t wMonth;         // 1-12
  std::uint16_t wDayOfWeek;     // 0 = Sunday
  std::uint16_t wDay;
  std::uint16_t wHour;
  std::uint16_t wMinute;
  std::uint16_t wSecond;
  std::uint16_t wMilliseconds;
};

// The name of the right to set the system clock.
inline constexpr const char* SE_SYSTEMTIME_NAME = "SeSystemTimePrivilege";

// Creation, exit, kernel and user times of the process: the first two as
// 100-ns units since 1601-01-01 UTC (exit 0 while it runs), the other two
// as 100-ns units of processor time. Only the calling process is known.
bool GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel,
                     FILETIME* user);

// The system clock in UTC.
void GetSystemTime(SYSTEMTIME* out);
// Sets the system clock from a UTC request. Fails with 87 for a field out of
// range (the day checked against its month) and with 1314 when the process
// lacks the enabled right to set the clock.
bool SetSystemTime(const SYSTEMTIME* request);

// The identifier of a privilege named on the local system (system null).
bool LookupPrivilegeValueA(const char* system, const char* name, LUID* luid);
// Enables or disables the listed privileges through a token opened with
// TOKEN_ADJUST_PRIVILEGES (5 otherwise), or disables every privilege when
// disable_all is true. The token records the change, and previous_state
// gets the token's record from before it. Succeeds with last error 1300
// when a privilege the process does not hold was asked for (it stays off),
// 0 otherwise.
bool AdjustTokenPrivileges(HANDLE token, bool disable_all, const TOKEN_PRIVILEGES* new_state,
                           std::uint32_t buffer_length, TOKEN_PRIVILEGES* previous_state,
                           std::uint32_t* return_length);

}  // namespace plat

// Seams for tests: run the time calls at a chosen instant, see what setting
// the clock would ask for, and feed chosen process times, without touching
// the machine's clock.
namespace plat::seam {

struct WallClock {
  // Reads the time since 1970-01-01 00:00:00 UTC.
  void (*read)(std::int64_t* seconds, std::int32_t* nanoseconds);
  // Sets it; returns 0, or the Win32 error code of the refusal (1314 for a
  // process without the right to set the clock).
  std::uint32_t (*set)(std::int64_t seconds, std::int32_t nanoseconds);
};
// Installs a wall clock (null: the machine's); returns the one before.
const WallClock* set_wall_clock(const WallClock* clock);

// Reads the process's user and kernel processor time in 100-ns units;
// false is a failed reading.
using ProcessTimes = bool (*)(std::int64_t* user, std::int64_t* kernel);
// Installs a source of process times (null: the system's); returns the one
// before.
ProcessTimes set_process_times(ProcessTimes source);

}  // namespace plat::seam
