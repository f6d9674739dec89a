// Calendar dates and times of day: local dates as numbers and in fixed
// text layouts, time values broken down, and the system clock read and set.
#include <cstdint>
#include <cstdio>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "platform/time.h"
#include "time/local_now.h"

namespace abi = dravport::abi;

namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The four-digit year of a year modulo 100: 96-99 are 1996-1999, the rest
// 2000-2095.
std::int32_t four_digit_year(std::int32_t two_digit) {
  return two_digit < 96 ? 2000 + two_digit : 1900 + two_digit;
}

// Formats day-month-year with "%d-%s-%d" and blank-fills it into the text.
void store_date(std::int32_t month, std::int32_t day, std::int32_t year, bool two_digit_year,
                char* text, abi::charlen len) {
  char buffer[48];
  int n = std::snprintf(buffer, sizeof buffer - 1, "%d-%s-%d", day,
                        month >= 1 && month <= 12 ? kMonthNames[month - 1] : "???", year);
  if (two_digit_year && year == 0) buffer[n++] = '0';  // the year reads 00
  abi::store_blank_filled(text, len, buffer, static_cast<std::size_t>(n));
}

// JDATE's layout: the year, the day of the year (1-366), three blanks.
void store_julian(bool full_year, char* text, abi::charlen len) {
  std::tm tm{};
  if (!dravport::time::local_now(tm)) return;
  char buffer[32];
  int n = std::snprintf(buffer, sizeof buffer, "%02d%03d   ",
                        full_year ? tm.tm_year + 1900 : tm.tm_year % 100, tm.tm_yday + 1);
  abi::store_blank_filled(text, len, buffer, static_cast<std::size_t>(n));
}

// Stores the nine fields of a broken-down time; -1 in every element when
// the time value cannot be converted.
void store_broken_down(const std::tm* tm, bool local, std::int32_t* out) {
  if (tm == nullptr) {
    for (int i = 0; i < 9; ++i) out[i] = -1;
    return;
  }
  out[0] = tm->tm_sec;
  out[1] = tm->tm_min;
  out[2] = tm->tm_hour;
  out[3] = tm->tm_mday;
  out[4] = tm->tm_mon;
  out[5] = local ? tm->tm_year % 100 : tm->tm_year;
  out[6] = tm->tm_wday;
  out[7] = local ? tm->tm_yday + 1 : tm->tm_yday;
  out[8] = tm->tm_isdst;
}

// Sets the system clock to the request with the right to set it enabled
// for the call. Returns 1 on success, 0 on any failure.
std::int32_t set_system_clock(const plat::SYSTEMTIME& request) {
  plat::HANDLE token = nullptr;
  if (!plat::OpenProcessToken(plat::GetCurrentProcess(),
                              plat::TOKEN_ADJUST_PRIVILEGES | plat::TOKEN_QUERY, &token))
    return 0;
  plat::TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  plat::LookupPrivilegeValueA(nullptr, plat::SE_SYSTEMTIME_NAME, &privileges.Privileges[0].Luid);
  privileges.Privileges[0].Attributes = plat::SE_PRIVILEGE_ENABLED;
  std::int32_t result = 0;
  if (plat::AdjustTokenPrivileges(token, false, &privileges, 0, nullptr, nullptr)) {
    const bool set = plat::SetSystemTime(&request);
    const std::uint32_t why = plat::GetLastError();
    // The right is given up again whether or not the clock was set; a
    // refusal keeps its own last error.
    const bool restored = plat::AdjustTokenPrivileges(token, true, nullptr, 0, nullptr, nullptr);
    if (!set) plat::SetLastError(why);
    result = set && restored ? 1 : 0;
  }
  plat::CloseHandle(token);
  return result;
}

}  // namespace

DRAVPORT_ENTRY void IDATE(std::int32_t* month, std::int32_t* day, std::int32_t* year) {
  std::tm tm{};
  if (!dravport::time::local_now(tm)) return;
  *month = tm.tm_mon + 1;
  *day = tm.tm_mday;
  *year = tm.tm_year % 100;
}

DRAVPORT_ENTRY void IDATE4(std::int32_t* month, std::int32_t* day, std::int32_t* year) {
  IDATE(month, day, year);
  *year = four_digit_year(*year);
}

DRAVPORT_ENTRY void F_IDATE(std::int32_t* values) {
  std::int32_t month = 0, day = 0, year = 0;
  IDATE(&month, &day, &year);
  values[0] = day;
  values[1] = month;
  values[2] = year;
}

DRAVPORT_ENTRY void ITIME(std::int32_t* values) {
  std::tm tm{};
  if (!dravport::time::local_now(tm)) return;
  values[0] = tm.tm_hour;
  values[1] = tm.tm_min;
  values[2] = tm.tm_sec;
}

DRAVPORT_ENTRY void GETDAT(std::int32_t* year, std::int32_t* month, std::int32_t* day) {
  if (!abi::present(year) || !abi::present(month) || !abi::present(day)) {
    plat::set_errno(plat::kEINVAL);
    return;
  }
  plat::SYSTEMTIME now{};
  plat::GetSystemTime(&now);
  *year = now.wYear;
  *month = now.wMonth;
  *day = now.wDay;
}

DRAVPORT_ENTRY void GETTIM(std::int32_t* hour, std::int32_t* minute, std::int32_t* second,
                           std::int32_t* hundredths) {
  plat::SYSTEMTIME now{};
  plat::GetSystemTime(&now);
  *hour = now.wHour;
  *minute = now.wMinute;
  *second = now.wSecond;
  *hundredths = now.wMilliseconds / 10;
}

DRAVPORT_ENTRY void LTIME(const std::int32_t* stime, std::int32_t* tarray) {
  plat::time_t t = *stime;
  store_broken_down(plat::localtime(&t), true, tarray);
}

DRAVPORT_ENTRY void GMTIME(const std::int32_t* stime, std::int32_t* tarray) {
  plat::time_t t = *stime;
  store_broken_down(plat::gmtime(&t), false, tarray);
}

DRAVPORT_ENTRY void DATE(char* text, abi::charlen text_len) {
  std::int32_t month = 0, day = 0, year = 0;
  IDATE(&month, &day, &year);
  store_date(month, day, year, true, text, text_len);
}

DRAVPORT_ENTRY void DATE4(char* text, abi::charlen text_len) {
  std::int32_t month = 0, day = 0, year = 0;
  IDATE4(&month, &day, &year);
  store_date(month, day, year, false, text, text_len);
}

DRAVPORT_ENTRY void JDATE(char* text, abi::charlen text_len) { store_julian(false, text, text_len); }

DRAVPORT_ENTRY void JDATE4(char* text, abi::charlen text_len) { store_julian(true, text, text_len); }

DRAVPORT_ENTRY void FDATE(char* text, abi::charlen text_len) {
  plat::time_t now = plat::time(nullptr);
  if (const char* s = plat::ctime(&now)) abi::store_zero_filled(text, text_len, s);
}

DRAVPORT_ENTRY void CTIME(char* text, abi::charlen text_len, const std::int32_t* stime) {
  plat::time_t t = *stime;
  if (const char* s = plat::ctime(&t))
    abi::store_zero_filled(text, text_len, s);
  else
    abi::store_blank_filled(text, text_len, "", 0);  // a value before 1970
}

DRAVPORT_ENTRY std::int32_t SETDAT(const std::int32_t* year, const std::int32_t* month,
                                   const std::int32_t* day) {
  plat::SYSTEMTIME request{};
  plat::GetSystemTime(&request);  // the time of day stays
  request.wYear = static_cast<std::uint16_t>(*year);
  request.wMonth = static_cast<std::uint16_t>(*month);
  request.wDay = static_cast<std::uint16_t>(*day);
  return set_system_clock(request);
}

DRAVPORT_ENTRY std::int32_t SETTIM(const std::int32_t* hour, const std::int32_t* minute,
                                   const std::int32_t* second, const std::int32_t* hundredths) {
  plat::SYSTEMTIME request{};
  plat::GetSystemTime(&request);  // the date stays
  request.wHour = static_cast<std::uint16_t>(*hour);
  request.wMinute = static_cast<std::uint16_t>(*minute);
  request.wSecond = static_cast<std::uint16_t>(*second);
  request.wMilliseconds = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*hundredths) * 10u);
  return set_system_clock(request);
}
