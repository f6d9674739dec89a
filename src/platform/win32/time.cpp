// Clock and calendar: the C run-time's 64-bit time calls and Win32's clock
// and process times. The seams, when a test installs them, stand in for the
// machine's clock and the process's processor times.
#include "platform/time.h"

#include <sys/timeb.h>
#include <time.h>

#include <atomic>

#include "platform/win32/api.h"

namespace plat {

namespace {

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFiletimeOf1970 = 116444736000000000LL;

std::atomic<const seam::WallClock*> wall_clock{nullptr};
std::atomic<seam::ProcessTimes> process_times_source{nullptr};

FILETIME filetime_of(std::int64_t units) {
  FILETIME f;
  f.dwLowDateTime = static_cast<std::uint32_t>(units & 0xFFFFFFFF);
  f.dwHighDateTime = static_cast<std::uint32_t>(static_cast<std::uint64_t>(units) >> 32);
  return f;
}

std::int64_t units_of(const FILETIME& f) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}

}  // namespace

time_t time(time_t* out) {
  time_t now;
  if (const seam::WallClock* clock = wall_clock.load()) {
    std::int32_t ns = 0;
    clock->read(&now, &ns);
  } else {
    now = ::_time64(nullptr);
  }
  if (out) *out = now;
  return now;
}

void _ftime(_timeb* out) {
  // The C run-time's own structure (its header may also make _timeb and
  // _ftime names of its 64-bit forms, the platform layer's included).
  struct ::__timeb64 t {};
  ::_ftime64(&t);
  out->time = t.time;
  out->millitm = t.millitm;
  out->timezone = t.timezone;
  out->dstflag = t.dstflag;
  if (const seam::WallClock* clock = wall_clock.load()) {
    // Daylight saving as at the clock's instant, not the machine's.
    std::int32_t ns = 0;
    clock->read(&out->time, &ns);
    out->millitm = static_cast<std::uint16_t>(ns / 1000000);
    const std::tm* local = ::_localtime64(&out->time);
    out->dstflag = static_cast<std::int16_t>(local != nullptr && local->tm_isdst > 0);
  }
}

std::tm* localtime(const time_t* t) { return ::_localtime64(t); }
std::tm* gmtime(const time_t* t) { return ::_gmtime64(t); }
char* ctime(const time_t* t) { return ::_ctime64(t); }

void _tzset() { ::_tzset(); }
// The C run-time's zone values, as _tzset left them.
int _get_timezone(long* seconds) {
  *seconds = _timezone;
  return 0;
}
int _get_dstbias(long* seconds) {
  *seconds = _dstbias;
  return 0;
}
int _get_daylight(int* hours) {
  *hours = _daylight;
  return 0;
}

bool GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) {
  if (!w32::GetProcessTimes(process, creation, exit, kernel, user)) return false;
  if (seam::ProcessTimes source = process_times_source.load()) {
    std::int64_t u = 0, k = 0;
    if (!source(&u, &k)) return false;
    *user = filetime_of(u);
    *kernel = filetime_of(k);
  }
  return true;
}

void GetSystemTime(SYSTEMTIME* out) {
  if (const seam::WallClock* clock = wall_clock.load()) {
    std::int64_t seconds = 0;
    std::int32_t ns = 0;
    clock->read(&seconds, &ns);
    FILETIME f = filetime_of(seconds * 10000000 + ns / 100 + kFiletimeOf1970);
    w32::FileTimeToSystemTime(&f, out);
    return;
  }
  w32::GetSystemTime(out);
}

bool SetSystemTime(const SYSTEMTIME* request) {
  if (const seam::WallClock* clock = wall_clock.load()) {
    FILETIME f{};
    if (!w32::SystemTimeToFileTime(request, &f)) {
      SetLastError(kErrorInvalidParameter);
      return false;
    }
    std::int64_t units = units_of(f) - kFiletimeOf1970;
    std::uint32_t refused = clock->set(units / 10000000, static_cast<std::int32_t>(units % 10000000) * 100);
    if (refused != 0) {
      SetLastError(refused);
      return false;
    }
    return true;
  }
  return w32::SetSystemTime(request) != 0;
}

bool LookupPrivilegeValueA(const char* system, const char* name, LUID* luid) {
  return w32::LookupPrivilegeValueA(system, name, luid) != 0;
}

bool AdjustTokenPrivileges(HANDLE token, bool disable_all, const TOKEN_PRIVILEGES* new_state,
                           std::uint32_t buffer_length, TOKEN_PRIVILEGES* previous_state,
                           std::uint32_t* return_length) {
  w32::DWORD n = 0;
  bool ok = w32::AdjustTokenPrivileges(token, disable_all ? 1 : 0, new_state, buffer_length, previous_state,
                                       return_length ? &n : nullptr) != 0;
  if (return_length) *return_length = n;
  return ok;
}

namespace seam {

const WallClock* set_wall_clock(const WallClock* clock) { return wall_clock.exchange(clock); }

ProcessTimes set_process_times(ProcessTimes source) { return process_times_source.exchange(source); }

}  // namespace seam

}  // namespace plat
