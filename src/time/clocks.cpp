// Clocks and elapsed time: the time of day as text, the wall clock in
// seconds or microseconds, elapsed seconds, and the processor time of the
// process.
#include <cstdint>
#include <cstdio>

#include "dravport.h"
#include "frame/abi.h"
#include "frame/lib_err.h"
#include "platform/time.h"
#include "rt/rt.h"
#include "time/local_now.h"

// <cerrno> names an error number ETIME; here it is the routine.
#undef ETIME

namespace abi = dravport::abi;

namespace {

// The text buffers of CLOCK and TIME: the last time of day each formatted.
char clock_text[9] = "00:00:00";
char time_text[9] = "00:00:00";

// DTIME's two snapshots of the processor times (user, kernel) in 100-ns
// units, and the selector: 1 stores into the first slot and subtracts the
// second, 0 the reverse.
float dtime_slots[2][2] = {};
std::int32_t dtime_selector = 1;

// TIMEF's start: a time value, 0 until its first call.
std::int32_t timef_start = 0;

// Formats the local time of day into buffer and copies it into the text,
// zero bytes after it. The buffer keeps its old text when the clock cannot
// be converted.
void time_of_day(char (&buffer)[9], char* text, abi::charlen len) {
  std::tm tm{};
  if (dravport::time::local_now(tm))
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  abi::store_zero_filled(text, len, buffer);
}

// The process's user and kernel times in 100-ns units.
bool process_times(std::int64_t& user, std::int64_t& kernel) {
  plat::FILETIME creation{}, exit{}, k{}, u{};
  if (!plat::GetProcessTimes(plat::GetCurrentProcess(), &creation, &exit, &k, &u)) return false;
  user = static_cast<std::int64_t>((std::uint64_t{u.dwHighDateTime} << 32) | u.dwLowDateTime);
  kernel = static_cast<std::int64_t>((std::uint64_t{k.dwHighDateTime} << 32) | k.dwLowDateTime);
  return true;
}

float sum_of(const float* tarray) {
  return static_cast<float>(static_cast<double>(tarray[0]) + static_cast<double>(tarray[1]));
}

}  // namespace

DRAVPORT_ENTRY void CLOCK(char* text, abi::charlen text_len) {
  if (!abi::present(text)) {
    std::fprintf(stderr, "Error clock: null parameter\n");
    return;
  }
  time_of_day(clock_text, text, text_len);
}

DRAVPORT_ENTRY void TIME(char* text, abi::charlen text_len) { time_of_day(time_text, text, text_len); }

DRAVPORT_ENTRY void CLOCKX(double* microseconds) {
  if (!abi::present(microseconds)) dravport::lib_err(dravport::kErrBadAddress);
  plat::_timeb now{};
  plat::_ftime(&now);
  // Formed at extended precision and rounded once on the store.
  long double us = static_cast<long double>(now.time) * 1000000.0L +
                   static_cast<long double>(now.millitm) * 1000;
  *microseconds = static_cast<double>(us);
}

DRAVPORT_ENTRY dravport::abi::real8_result DCLOCK() { return rt::dclock(); }

DRAVPORT_ENTRY std::int32_t F_TIME() { return static_cast<std::int32_t>(plat::time(nullptr)); }

DRAVPORT_ENTRY dravport::abi::real8_result TIMEF() {
  if (timef_start == 0) {
    timef_start = static_cast<std::int32_t>(plat::time(nullptr));
    return 0.0;
  }
  std::int32_t now = static_cast<std::int32_t>(plat::time(nullptr));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                       static_cast<std::uint32_t>(timef_start)));
}

DRAVPORT_ENTRY dravport::abi::real4_result SECNDS(const float* reference) {
  std::tm tm{};
  dravport::time::local_now(tm);
  const double since_midnight = tm.tm_sec + tm.tm_min * 60 + tm.tm_hour * 3600;
  const double ref = *reference;
  if (since_midnight >= ref) return static_cast<float>(since_midnight - ref);
  // The reference lies later in the day (or is not a number): past midnight.
  return static_cast<float>(since_midnight + (86400.0 - ref));
}

DRAVPORT_ENTRY dravport::abi::real4_result fortran_f_secnds(const float* reference) { return SECNDS(reference); }

DRAVPORT_ENTRY void GETTIMEOFDAY(std::int32_t* tv, std::int32_t* zone) {
  plat::_timeb now{};
  plat::_ftime(&now);
  *zone = 0;
  tv[0] = static_cast<std::int32_t>(now.time);
  tv[1] = static_cast<std::int32_t>(now.millitm) * 1000;
}

DRAVPORT_ENTRY dravport::abi::real4_result ETIME(float* tarray) {
  std::int64_t user = 0, kernel = 0;
  if (process_times(user, kernel)) {
    tarray[0] = static_cast<float>(static_cast<double>(user) * 1e-7);
    tarray[1] = static_cast<float>(static_cast<double>(kernel) * 1e-7);
  }
  return sum_of(tarray);
}

DRAVPORT_ENTRY dravport::abi::real4_result DTIME(float* tarray) {
  std::int64_t user = 0, kernel = 0;
  if (process_times(user, kernel)) {
    float* store = dtime_slots[dtime_selector == 1 ? 0 : 1];
    const float* other = dtime_slots[dtime_selector == 1 ? 1 : 0];
    store[0] = static_cast<float>(user);
    tarray[0] = static_cast<float>((static_cast<double>(user) - other[0]) * 1e-7);
    store[1] = static_cast<float>(kernel);
    tarray[1] = static_cast<float>((static_cast<double>(kernel) - other[1]) * 1e-7);
  }
  dtime_selector = dtime_selector == 1 ? 0 : 1;
  return sum_of(tarray);
}
