/*
 * Implements the C run-time's time calls and the Win32 clock, process-time and privilege calls on
 * Linux. Every read of the current time goes through one atomically swappable wall-clock pointer,
 * and process times go through an optional replacement before getrusage; the seam functions at the
 * end install both. The zone rules are read lazily by _tzset into atomics that _ftime and the zone
 * getters share. localtime, gmtime and ctime return per-thread buffers, which the next such call
 * on the same thread overwrites.
 */
#include "platform/time.h"

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"
#include "platform/posix/handle_table.h"
#include "platform/posix/native.h"
#include "platform/posix/system_calls.h"

namespace plat {

namespace {

// The latest time the calendar calls convert: 3000-12-31 23:59:59 UTC.
constexpr time_t kLatestTime = 32535215999LL;

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFiletimeOf1970 = 116444736000000000LL;

// ---- the wall clock ----------------------------------------------------------

void read_machine_clock(std::int64_t* seconds, std::int32_t* nanoseconds) {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  *seconds = ts.tv_sec;
  *nanoseconds = static_cast<std::int32_t>(ts.tv_nsec);
}

std::uint32_t set_machine_clock(std::int64_t seconds, std::int32_t nanoseconds) {
  timespec ts{};
  ts.tv_sec = static_cast<::time_t>(seconds);
  ts.tv_nsec = nanoseconds;
  // Goes through the call table so that a test can fail it; EPERM maps to the privilege error, and
  // every other failure maps to an invalid parameter.
  if (posix::sys().clock_settime(CLOCK_REALTIME, &ts) == 0) return 0;
  return errno == EPERM ? kErrorPrivilegeNotHeld : kErrorInvalidParameter;
}

// The default clock; set_wall_clock falls back to it when it is given null.
constexpr seam::WallClock kMachineClock = {read_machine_clock, set_machine_clock};
// Readers dereference the pointer without a lock, so an installed clock must stay alive for as
// long as it may still be read.
std::atomic<const seam::WallClock*> wall_clock{&kMachineClock};

void read_wall_clock(std::int64_t* seconds, std::int32_t* nanoseconds) {
  wall_clock.load()->read(seconds, nanoseconds);
}

// ---- the zone rules ------------------------------------------------------------

std::atomic<bool> zone_read{false};
// Defaults until _tzset runs; the -3600 bias also stays when the zone has no daylight saving or no
// probe finds any.
std::atomic<long> zone_timezone{0};
std::atomic<long> zone_dstbias{-3600};
std::atomic<int> zone_daylight{0};

void ensure_zone() {
  // Only the first use reads the zone, so a later change of TZ takes effect only after an explicit
  // call to _tzset.
  if (!zone_read.load()) _tzset();
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March, which puts the leap day last. For example, 2000-03-01 gives y 2000,
  // era 5, yoe 0, doy 0 and doe 0, so the result is 5*146097-719468 = 11017.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: (153*i+2)/5 is the number of days before month index i, where
  // March is 0 and February is 11.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool is_leap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(unsigned y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12; SetSystemTime checks this before it calls here.
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// ---- storage the calls return --------------------------------------------------

thread_local std::tm tm_buffer;
thread_local char ctime_buffer[64];

bool convertible(const time_t* t) {
  // Rejects null, negative times and times past kLatestTime with EINVAL, before any conversion
  // runs.
  if (t == nullptr || *t < 0 || *t > kLatestTime) {
    set_errno(kEINVAL);
    return false;
  }
  return true;
}

}  // namespace

// ---- C run-time ----------------------------------------------------------------------

time_t time(time_t* out) {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;
  read_wall_clock(&seconds, &nanoseconds);
  // The nanoseconds are dropped; out may be null.
  if (out) *out = seconds;
  return seconds;
}

void _ftime(_timeb* out) {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;
  read_wall_clock(&seconds, &nanoseconds);
  ensure_zone();
  out->time = seconds;
  out->millitm = static_cast<std::uint16_t>(nanoseconds / 1000000);
  // The zone's offset in seconds west of UTC, turned into minutes.
  out->timezone = static_cast<std::int16_t>(zone_timezone.load() / 60);
  const std::tm* local = localtime(&seconds);
  // The daylight-saving flag comes from this moment's local breakdown; that call reuses the
  // thread's tm buffer.
  out->dstflag = static_cast<std::int16_t>(local != nullptr && local->tm_isdst > 0);
}

std::tm* localtime(const time_t* t) {
  if (!convertible(t)) return nullptr;
  ensure_zone();
  ::time_t value = static_cast<::time_t>(*t);
  if (::localtime_r(&value, &tm_buffer) == nullptr) {
    set_errno(kEINVAL);
    return nullptr;
  }
  return &tm_buffer;
}

std::tm* gmtime(const time_t* t) {
  if (!convertible(t)) return nullptr;
  ::time_t value = static_cast<::time_t>(*t);
  if (::gmtime_r(&value, &tm_buffer) == nullptr) {
    set_errno(kEINVAL);
    return nullptr;
  }
  return &tm_buffer;
}

char* ctime(const time_t* t) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm* tm = localtime(t);
  if (tm == nullptr) return nullptr;
  // Gives, for example, "Thu Jan 01 00:00:00 1970\n" for time 0 in a zone at UTC; the result stays
  // valid until this thread's next call to ctime.
  std::snprintf(ctime_buffer, sizeof ctime_buffer, "%.3s %.3s %02d %02d:%02d:%02d %4d\n",
                kDays[tm->tm_wday], kMonths[tm->tm_mon], tm->tm_mday, tm->tm_hour, tm->tm_min,
                tm->tm_sec, tm->tm_year + 1900);
  return ctime_buffer;
}

void _tzset() {
  {
    // The zone variable TZ, read where no change of it can run.
    std::lock_guard<std::mutex> g(posix::environment_lock());
    ::tzset();
  }
  // tzset has set timezone (seconds west of UTC) and daylight; both are read after the lock is
  // released.
  const long west = ::timezone;
  // The daylight-saving shift: the offset of a daylight-saving moment of
  // this year against standard time (probed twice a month).
  long bias = -3600;
  if (::daylight) {
    std::int64_t now = 0;
    std::int32_t ns = 0;
    read_wall_clock(&now, &ns);
    ::time_t start = static_cast<::time_t>(now - now % 31556952);
    for (int i = 0; i < 24; ++i) {
      ::time_t probe = start + static_cast<::time_t>(i) * 1314873;
      std::tm tm{};
      if (::localtime_r(&probe, &tm) != nullptr && tm.tm_isdst > 0) {
        // tm_gmtoff is seconds east of UTC. For example, west 18000 and a daylight-saving gmtoff
        // of -14400 give a bias of -18000+14400 = -3600.
        bias = -west - tm.tm_gmtoff;
        break;
      }
    }
  }
  zone_timezone.store(west);
  zone_dstbias.store(bias);
  zone_daylight.store(::daylight);
  // Stored last: a thread that loads zone_read as true also sees the three values, because these
  // atomics default to sequentially consistent order.
  zone_read.store(true);
}

int _get_timezone(long* seconds) {
  // Each getter returns EINVAL for a null output and 0 otherwise.
  if (seconds == nullptr) return kEINVAL;
  ensure_zone();
  *seconds = zone_timezone.load();
  return 0;
}

int _get_dstbias(long* seconds) {
  if (seconds == nullptr) return kEINVAL;
  ensure_zone();
  *seconds = zone_dstbias.load();
  return 0;
}

int _get_daylight(int* hours) {
  if (hours == nullptr) return kEINVAL;
  ensure_zone();
  *hours = zone_daylight.load();
  return 0;
}

// ---- Win32 ------------------------------------------------------------------------------

namespace {

seam::ProcessTimes process_times_source = nullptr;

bool read_process_times(std::int64_t* user, std::int64_t* kernel) {
  // An installed replacement takes the place of getrusage entirely.
  if (process_times_source != nullptr) return process_times_source(user, kernel);
  rusage usage{};
  // Microseconds times 10 give 100-ns units: for example, 1 s and 500000 us of user time become
  // 15000000.
  if (posix::sys().getrusage(RUSAGE_SELF, &usage) != 0) return false;
  *user = (static_cast<std::int64_t>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec) * 10;
  *kernel = (static_cast<std::int64_t>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec) * 10;
  return true;
}

// When the process started, in 100-ns units since 1601 (0 when unknown):
// the boot time plus the start time the kernel keeps in clock ticks.
std::int64_t read_process_creation_time() {
  long long boot = -1;
  // btime is the boot time in seconds since 1970.
  if (std::FILE* f = std::fopen("/proc/stat", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "btime %lld", &boot) == 1) break;
    std::fclose(f);
  }
  unsigned long long ticks = 0;
  bool have_ticks = false;
  if (std::FILE* f = std::fopen("/proc/self/stat", "r")) {
    char buf[1024];
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // Terminated so that strrchr and strchr stop inside what was read.
    buf[n] = '\0';
    // Fields after the command name, which ends at the last ')'. The start
    // time is the 20th of them.
    if (const char* p = std::strrchr(buf, ')')) {
      // p now sits on the blank before the state field; each strchr moves to the next blank, and
      // after 19 of them p is at the blank before the start time, which " %llu" skips.
      ++p;
      for (int field = 0; field < 19 && p; ++field) p = std::strchr(p + 1, ' ');
      have_ticks = p != nullptr && std::sscanf(p, " %llu", &ticks) == 1;
    }
  }
  long hz = ::sysconf(_SC_CLK_TCK);
  // Any missing piece gives 0, the value for unknown.
  if (boot < 0 || !have_ticks || hz <= 0) return 0;
  // Ticks are multiplied before they are divided, so fractions of a second survive: boot 1000, 250
  // ticks and hz 100 give 10000000000+25000000.
  std::int64_t units = static_cast<std::int64_t>(boot) * 10000000 +
                       static_cast<std::int64_t>(ticks) * 10000000 / hz;
  return units + kFiletimeOf1970;
}

// The same, read once for each process (a forked child has its own).
// Read once for the process; a child made by fork reads its own again.
std::atomic<bool> creation_known{false};
std::atomic<std::int64_t> creation_time{0};

void forget_creation_time() { creation_known.store(false); }

std::int64_t process_creation_time() {
  if (!creation_known.load(std::memory_order_acquire)) {
    // Registered once per process, thread-safely, through the static initialiser; the child
    // handler clears the flag so that a forked child reads its own start time on its next call.
    static const bool watching = ::pthread_atfork(nullptr, nullptr, forget_creation_time) == 0;
    (void)watching;
    creation_time.store(read_process_creation_time());
    // The release pairs with the acquire above, so a thread that sees the flag set also sees the
    // stored time.
    creation_known.store(true, std::memory_order_release);
  }
  return creation_time.load();
}

void to_filetime(std::int64_t units, FILETIME* out) {
  if (out == nullptr) return;
  // Splits the 64-bit count into two 32-bit halves; a null out is skipped.
  out->dwLowDateTime = static_cast<std::uint32_t>(static_cast<std::uint64_t>(units));
  out->dwHighDateTime = static_cast<std::uint32_t>(static_cast<std::uint64_t>(units) >> 32);
}

}  // namespace

bool GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel,
                     FILETIME* user) {
  // Only the pseudo handle of the calling process is accepted.
  if (process != GetCurrentProcess()) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  std::int64_t u = 0, k = 0;
  if (!read_process_times(&u, &k)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  to_filetime(process_creation_time(), creation);
  // A running process has no exit time, so exit is set to zero.
  to_filetime(0, exit);
  to_filetime(k, kernel);
  to_filetime(u, user);
  return true;
}

void GetSystemTime(SYSTEMTIME* out) {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;
  // Broken down in UTC, with the milliseconds taken from the clock's nanoseconds.
  read_wall_clock(&seconds, &nanoseconds);
  ::time_t value = static_cast<::time_t>(seconds);
  std::tm tm{};
  ::gmtime_r(&value, &tm);
  out->wYear = static_cast<std::uint16_t>(tm.tm_year + 1900);
  out->wMonth = static_cast<std::uint16_t>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
  out->wDay = static_cast<std::uint16_t>(tm.tm_mday);
  out->wHour = static_cast<std::uint16_t>(tm.tm_hour);
  out->wMinute = static_cast<std::uint16_t>(tm.tm_min);
  out->wSecond = static_cast<std::uint16_t>(tm.tm_sec);
  out->wMilliseconds = static_cast<std::uint16_t>(nanoseconds / 1000000);
}

bool SetSystemTime(const SYSTEMTIME* r) {
  // The day is checked against the month's real length, leap years included, so 2023-02-29 fails
  // while 2024-02-29 passes.
  if (r == nullptr || r->wYear < 1601 || r->wYear > 30827 || r->wMonth < 1 || r->wMonth > 12 ||
      r->wDay < 1 || r->wDay > days_in_month(r->wYear, r->wMonth) || r->wHour > 23 ||
      r->wMinute > 59 || r->wSecond > 59 || r->wMilliseconds > 999) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // Seconds since 1970 in UTC, built from the day count.
  std::int64_t seconds = days_from_civil(r->wYear, r->wMonth, r->wDay) * 86400 + r->wHour * 3600 +
                         r->wMinute * 60 + r->wSecond;
  // The milliseconds become nanoseconds, at most 999000000, which fits an int32; the clock's error
  // code becomes the last error.
  std::uint32_t error = wall_clock.load()->set(seconds, r->wMilliseconds * 1000000);
  if (error != 0) {
    SetLastError(error);
    return false;
  }
  return true;
}

bool LookupPrivilegeValueA(const char* system, const char* name, LUID* luid) {
  // Only the local system, given as null or an empty name, is accepted.
  if (system != nullptr && *system != '\0') {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // A linear, case-sensitive exact match over the privilege table; a null name or luid falls
  // through to the no-such-privilege error.
  for (int i = 0; name != nullptr && luid != nullptr && i < posix::privilege_count(); ++i) {
    if (std::strcmp(name, posix::privileges()[i].name) == 0) {
      *luid = LUID{posix::privileges()[i].luid, 0};
      return true;
    }
  }
  SetLastError(kErrorNoSuchPrivilege);
  return false;
}

bool AdjustTokenPrivileges(HANDLE token, bool disable_all, const TOKEN_PRIVILEGES* new_state,
                           std::uint32_t buffer_length, TOKEN_PRIVILEGES* previous_state,
                           std::uint32_t* return_length) {
  // Needs the adjust right on the token; when the lookup gives null, the call returns false at
  // once.
  std::shared_ptr<posix::TokenObject> t = posix::find_token(token, TOKEN_ADJUST_PRIVILEGES);
  if (t == nullptr) return false;
  if (!disable_all && new_state == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::uint32_t held = 0;
  // The privileges the process actually holds, which limit what can be enabled.
  if (!posix::read_privileges(&held, nullptr)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  // The previous state names the right to set the clock, as the token
  // recorded it.
  const int clock_row = posix::kSystemTimeRow;
  const std::uint32_t before = t->enabled.load();
  if (previous_state != nullptr) {
    // Checked before anything is written or changed.
    if (buffer_length < sizeof(TOKEN_PRIVILEGES)) {
      SetLastError(kErrorInvalidParameter);  // the buffer cannot hold the old state
      return false;
    }
    const bool was_enabled = (before & posix::privilege_bit(clock_row)) != 0;
    previous_state->PrivilegeCount = 1;
    previous_state->Privileges[0] = {LUID{posix::privileges()[clock_row].luid, 0},
                                     was_enabled ? SE_PRIVILEGE_ENABLED : 0u};
    if (return_length) *return_length = sizeof(TOKEN_PRIVILEGES);
  }
  bool all_assigned = true;
  std::uint32_t after = 0;
  // With disable_all, every bit is touched and after stays 0, so all privileges go off.
  std::uint32_t touched = ~0u;  // disable_all: every privilege
  if (!disable_all) {
    after = before;
    touched = 0;
    for (std::uint32_t i = 0; i < new_state->PrivilegeCount; ++i) {
      const LUID_AND_ATTRIBUTES& p = new_state->Privileges[i];
      // An unknown LUID is skipped and only marks the result as not all assigned.
      const int row = posix::privilege_row(p.Luid);
      if (row < 0) {
        all_assigned = false;
        continue;
      }
      const std::uint32_t bit = posix::privilege_bit(row);
      const bool enable = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
      if (enable && (held & bit) == 0) {
        all_assigned = false;  // not held by the process: it stays off
        continue;
      }
      // Disabling is always applied; enabling is applied only for a held privilege.
      after = enable ? after | bit : after & ~bit;
      touched |= bit;
    }
  }
  // Only the touched bits change; bits that were not touched keep their state in the system.
  if (!posix::write_enabled_privileges(touched, after)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  // The token's record changes only after the system has accepted the change.
  t->enabled.store(after);
  // Succeeds in both cases, with the last error telling whether every requested privilege was
  // applied.
  SetLastError(all_assigned ? 0 : kErrorNotAllAssigned);
  return true;
}

// ---- seams ----------------------------------------------------------------------------------

namespace seam {

const WallClock* set_wall_clock(const WallClock* clock) {
  // Returns the previous clock; null restores the machine clock.
  return wall_clock.exchange(clock != nullptr ? clock : &kMachineClock);
}

ProcessTimes set_process_times(ProcessTimes source) {
  // Returns the previous source; null restores the getrusage path.
  ProcessTimes before = process_times_source;
  process_times_source = source;
  return before;
}

}  // namespace seam

}  // namespace plat
