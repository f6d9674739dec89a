// Numbers, amounts of money, dates and times formatted in the manner of
// the current locale.
#include <cstdint>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "nls/nls_state.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/locale.h"

namespace dravport::nls {

namespace {

// The high bit of the flags word. Apart from 0, it is the one flag value NLSFORMATCURRENCY lets
// through to the system.
constexpr std::int32_t kNoUserOverride = static_cast<std::int32_t>(0x80000000u);

using NumberCall = int (*)(plat::LCID, std::uint32_t, const char*, char*, int);

// Trailing blanks are cut from the input, which must then fit in 63 bytes with its zero; otherwise
// the call is not made. The formatting runs with the locale lock held, so NLSSETLOCALE cannot
// change the locale in between. The output is then blank-filled by finish_text.
std::int32_t format_number(NumberCall call, char* out, const char* in, std::uint32_t flags, abi::charlen out_len,
                           abi::charlen in_len) {
  char text[64];
  if (in == nullptr || out == nullptr || !trimmed_64(in, in_len, text)) return kCallFailed;
  int got;
  {
    LockedLocale locked;
    got = call(locked.lcid(), flags, text, out, as_size(out_len));
  }
  return finish_text(got, out, out_len);
}

// The calendar fields of a time value, with no time-zone shift.
plat::SYSTEMTIME calendar_of(std::int32_t seconds) {
  // Seconds are never negative here because format_moment refuses them, so truncating division
  // gives whole days and the seconds into the day. For example, 90125 gives 1 day, and 3725 s
  // gives 01:02:05.
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  plat::SYSTEMTIME t{};
  t.wHour = static_cast<std::uint16_t>(rest / 3600);
  t.wMinute = static_cast<std::uint16_t>(rest / 60 % 60);
  t.wSecond = static_cast<std::uint16_t>(rest % 60);
  t.wDayOfWeek = static_cast<std::uint16_t>((4 + days) % 7);  // 1970-01-01 was a Thursday
  // Civil date from a day count (days since 1970-01-01).
  std::int64_t z = days + 719468;
  std::int64_t era = z / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  t.wYear = static_cast<std::uint16_t>(year);
  t.wMonth = static_cast<std::uint16_t>(month);
  t.wDay = static_cast<std::uint16_t>(day);
  return t;
}

using DateCall = int (*)(plat::LCID, std::uint32_t, const plat::SYSTEMTIME*, const char*, char*, int);

std::int32_t format_moment(DateCall call, char* out, const std::int32_t* intime, const std::int32_t* flags,
                           abi::charlen out_len) {
  // A null output is only allowed with length 0. The system is then given no room, and finish_text
  // writes nothing.
  if (out == nullptr && out_len != 0) return kCallFailed;
  // The flags are passed on unchecked.
  std::uint32_t f = abi::present(flags) ? static_cast<std::uint32_t>(*flags) : 0;
  // Without a time value the system is given no date at all, so it formats its own current moment.
  bool have_time = abi::present(intime);
  if (have_time && *intime < 0) {  // before 1970: not a time value the calendar takes
    plat::SetLastError(plat::kErrorInvalidParameter);
    return kCallFailed;
  }
  int got;
  {
    LockedLocale locked;
    plat::SYSTEMTIME t{};
    if (have_time) t = calendar_of(*intime);
    got = call(locked.lcid(), f, have_time ? &t : nullptr, nullptr, out, as_size(out_len));
  }
  return finish_text(got, out, out_len);
}

// Both adapters pass a null format, so the locale's own number or currency layout applies.
int number_call(plat::LCID l, std::uint32_t f, const char* v, char* o, int n) {
  return plat::GetNumberFormatA(l, f, v, nullptr, o, n);
}

int currency_call(plat::LCID l, std::uint32_t f, const char* v, char* o, int n) {
  return plat::GetCurrencyFormatA(l, f, v, nullptr, o, n);
}

}  // namespace

}  // namespace dravport::nls

using namespace dravport;
using namespace dravport::nls;

// Any flags are passed through as they are.
DRAVPORT_ENTRY std::int32_t NLSFORMATNUMBER(char* outstr, const char* instr, const std::int32_t* flags,
                                            abi::charlen outstr_len, abi::charlen instr_len) {
  std::uint32_t f = abi::present(flags) ? static_cast<std::uint32_t>(*flags) : 0;
  return format_number(number_call, outstr, instr, f, outstr_len, instr_len);
}

// Any flag other than 0 or kNoUserOverride is refused before the input is looked at.
DRAVPORT_ENTRY std::int32_t NLSFORMATCURRENCY(char* outstr, const char* instr, const std::int32_t* flags,
                                              abi::charlen outstr_len, abi::charlen instr_len) {
  std::int32_t f = abi::present(flags) ? *flags : 0;
  if (f != 0 && f != kNoUserOverride) return kBadFlag;
  return format_number(currency_call, outstr, instr, static_cast<std::uint32_t>(f), outstr_len, instr_len);
}

// The system call already has the DateCall signature, so it is passed directly.
DRAVPORT_ENTRY std::int32_t NLSFORMATDATE(char* outstr, const std::int32_t* intime, const std::int32_t* flags,
                                          abi::charlen outstr_len) {
  return format_moment(plat::GetDateFormatA, outstr, intime, flags, outstr_len);
}

DRAVPORT_ENTRY std::int32_t NLSFORMATTIME(char* outstr, const std::int32_t* intime, const std::int32_t* flags,
                                          abi::charlen outstr_len) {
  return format_moment(plat::GetTimeFormatA, outstr, intime, flags, outstr_len);
}
