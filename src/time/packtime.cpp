// Packed time: a signed 32-bit count of seconds since 1970-01-01 00:00:00
// UTC, and its conversion to and from six local calendar fields.
#include <atomic>
#include <cstdint>
#include <ctime>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "platform/time.h"

namespace {

// Set once the zone rules have been read for the packing.
std::atomic<bool> zone_read{false};

// Days of a common year before each month, minus 1.
constexpr std::int32_t kDaysBeforeMonth[12] = {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333};

bool add(std::int32_t& value, std::int32_t term) { return !__builtin_add_overflow(value, term, &value); }
bool multiply(std::int32_t& value, std::int32_t factor) {
  return !__builtin_mul_overflow(value, factor, &value);
}

// The packed time of local calendar fields (tm_year since 1900, tm_mon
// 0-based, tm_isdst as given: >0 daylight saving, 0 standard, <0 decided by
// the zone rules), or -1. The fields need not lie in their ranges; the
// result must fit 32 bits, so the years run from 1970 to 2038.
std::int32_t local_to_packed(const std::tm& fields) {
  std::int32_t year = fields.tm_year;
  std::int32_t month = fields.tm_mon;
  if (month < 0 || month > 11) {
    year += month / 12;
    month %= 12;
    if (month < 0) {
      month += 12;
      --year;
    }
  }
  if (year < 70 || year > 138) return -1;

  std::int32_t days = year * 365 + (year - 1) / 4 + kDaysBeforeMonth[month] - 25567;
  if (year % 4 == 0 && month >= 2) ++days;  // every fourth year is a leap year up to 2038
  std::int32_t seconds = days;
  if (!add(seconds, fields.tm_mday) || !multiply(seconds, 24) || !add(seconds, fields.tm_hour) ||
      !multiply(seconds, 60) || !add(seconds, fields.tm_min) || !multiply(seconds, 60) ||
      !add(seconds, fields.tm_sec))
    return -1;

  if (!zone_read.exchange(true)) plat::_tzset();
  long west = 0, bias = 0;
  plat::_get_timezone(&west);
  plat::_get_dstbias(&bias);

  // The value for local standard time first ...
  if (!add(seconds, static_cast<std::int32_t>(west))) return -1;
  plat::time_t value = seconds;
  const std::tm* local = plat::localtime(&value);
  if (local == nullptr) return -1;
  // ... then the daylight-saving shift where it is in effect.
  if (fields.tm_isdst > 0 || (fields.tm_isdst < 0 && local->tm_isdst > 0)) {
    if (!add(seconds, static_cast<std::int32_t>(bias))) return -1;
    value = seconds;
    if (plat::localtime(&value) == nullptr) return -1;
  }
  return seconds;
}

}  // namespace

DRAVPORT_ENTRY void PACKTIMEQQ(std::int32_t* timedate, const std::int16_t* iyr, const std::int16_t* imon,
                               const std::int16_t* iday, const std::int16_t* ihr, const std::int16_t* imin,
                               const std::int16_t* isec) {
  std::tm fields{};
  fields.tm_year = *iyr - 1900;
  fields.tm_mon = *imon - 1;
  fields.tm_mday = *iday;
  fields.tm_hour = *ihr;
  fields.tm_min = *imin;
  fields.tm_sec = *isec;
  fields.tm_isdst = -1;
  // A failed conversion is reported by -1 alone, not in errno.
  const int saved_errno = plat::get_errno();
  *timedate = local_to_packed(fields);
  plat::set_errno(saved_errno);
}

DRAVPORT_ENTRY void UNPACKTIMEQQ(const std::int32_t* timedate, std::int16_t* iyr, std::int16_t* imon,
                                 std::int16_t* iday, std::int16_t* ihr, std::int16_t* imin,
                                 std::int16_t* isec) {
  plat::time_t value = *timedate;
  const std::tm* tm = plat::localtime(&value);
  if (tm == nullptr) {
    *iyr = *imon = *iday = *ihr = *imin = *isec = -1;
    return;
  }
  *iyr = static_cast<std::int16_t>(tm->tm_year + 1900);
  *imon = static_cast<std::int16_t>(tm->tm_mon + 1);
  *iday = static_cast<std::int16_t>(tm->tm_mday);
  *ihr = static_cast<std::int16_t>(tm->tm_hour);
  *imin = static_cast<std::int16_t>(tm->tm_min);
  *isec = static_cast<std::int16_t>(tm->tm_sec);
}
