// Win32 locales: the installed locales by locale identifier (LCID), their
// information, the formatting of numbers, money, dates and times in their
// manner, comparison of strings by their rules, the user's default locale,
// and the critical section that guards a program's own locale state.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/time.h"  // SYSTEMTIME

namespace plat {

using LCID = std::uint32_t;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID kLcidEnglishUS = 0x0409;

inline constexpr std::uint32_t LCID_INSTALLED = 1;
inline constexpr std::uint32_t LCID_SUPPORTED = 2;

// Flags shared by the locale calls.
inline constexpr std::uint32_t LOCALE_NOUSEROVERRIDE = 0x80000000u;
inline constexpr std::uint32_t LOCALE_USE_CP_ACP = 0x40000000u;

// Locale information types (GetLocaleInfoA).
inline constexpr std::uint32_t LOCALE_ILANGUAGE = 0x0001;
inline constexpr std::uint32_t LOCALE_SLANGUAGE = 0x0002;
inline constexpr std::uint32_t LOCALE_SABBREVLANGNAME = 0x0003;
inline constexpr std::uint32_t LOCALE_SNATIVELANGNAME = 0x0004;
inline constexpr std::uint32_t LOCALE_ICOUNTRY = 0x0005;
inline constexpr std::uint32_t LOCALE_SCOUNTRY = 0x0006;
inline constexpr std::uint32_t LOCALE_SABBREVCTRYNAME = 0x0007;
inline constexpr std::uint32_t LOCALE_SNATIVECTRYNAME = 0x0008;
inline constexpr std::uint32_t LOCALE_IDEFAULTLANGUAGE = 0x0009;
inline constexpr std::uint32_t LOCALE_IDEFAULTCOUNTRY = 0x000A;
inline constexpr std::uint32_t LOCALE_IDEFAULTCODEPAGE = 0x000B;  // OEM
inline constexpr std::uint32_t LOCALE_SLIST = 0x000C;
inline constexpr std::uint32_t LOCALE_IMEASURE = 0x000D;
inline constexpr std::uint32_t LOCALE_SDECIMAL = 0x000E;
inline constexpr std::uint32_t LOCALE_STHOUSAND = 0x000F;
inline constexpr std::uint32_t LOCALE_SGROUPING = 0x0010;
inline constexpr std::uint32_t LOCALE_IDIGITS = 0x0011;
inline constexpr std::uint32_t LOCALE_ILZERO = 0x0012;
inline constexpr std::uint32_t LOCALE_SNATIVEDIGITS = 0x0013;
inline constexpr std::uint32_t LOCALE_SCURRENCY = 0x0014;
inline constexpr std::uint32_t LOCALE_SINTLSYMBOL = 0x0015;
inline constexpr std::uint32_t LOCALE_SMONDECIMALSEP = 0x0016;
inline constexpr std::uint32_t LOCALE_SMONTHOUSANDSEP = 0x0017;
inline constexpr std::uint32_t LOCALE_SMONGROUPING = 0x0018;
inline constexpr std::uint32_t LOCALE_ICURRDIGITS = 0x0019;
inline constexpr std::uint32_t LOCALE_ICURRENCY = 0x001B;
inline constexpr std::uint32_t LOCALE_INEGCURR = 0x001C;
inline constexpr std::uint32_t LOCALE_SSHORTDATE = 0x001F;
inline constexpr std::uint32_t LOCALE_SLONGDATE = 0x0020;
inline constexpr std::uint32_t LOCALE_S1159 = 0x0028;
inline constexpr std::uint32_t LOCALE_S2359 = 0x0029;
inline constexpr std::uint32_t LOCALE_SDAYNAME1 = 0x002A;        // Monday; to 0x0030 Sunday
inline constexpr std::uint32_t LOCALE_SABBREVDAYNAME1 = 0x0031;  // to 0x0037
inline constexpr std::uint32_t LOCALE_SMONTHNAME1 = 0x0038;      // to 0x0043
inline constexpr std::uint32_t LOCALE_SABBREVMONTHNAME1 = 0x0044;  // to 0x004F
inline constexpr std::uint32_t LOCALE_SPOSITIVESIGN = 0x0050;
inline constexpr std::uint32_t LOCALE_SNEGATIVESIGN = 0x0051;
inline constexpr std::uint32_t LOCALE_SENGLANGUAGE = 0x1001;
inline constexpr std::uint32_t LOCALE_SENGCOUNTRY = 0x1002;
inline constexpr std::uint32_t LOCALE_STIMEFORMAT = 0x1003;
inline constexpr std::uint32_t LOCALE_IDEFAULTANSICODEPAGE = 0x1004;
inline constexpr std::uint32_t LOCALE_IFIRSTDAYOFWEEK = 0x100C;
inline constexpr std::uint32_t LOCALE_INEGNUMBER = 0x1010;
inline constexpr std::uint32_t LOCALE_SYEARMONTH = 0x1006;

// GetDateFormatA flags.
inline constexpr std::uint32_t DATE_SHORTDATE = 0x1;
inline constexpr std::uint32_t DATE_LONGDATE = 0x2;
inline constexpr std::uint32_t DATE_USE_ALT_CALENDAR = 0x4;
inline constexpr std::uint32_t DATE_YEARMONTH = 0x8;
inline constexpr std::uint32_t DATE_LTRREADING = 0x10;
inline constexpr std::uint32_t DATE_RTLREADING = 0x20;

// GetTimeFormatA flags.
inline constexpr std::uint32_t TIME_NOMINUTESORSECONDS = 0x1;
inline constexpr std::uint32_t TIME_NOSECONDS = 0x2;
inline constexpr std::uint32_t TIME_NOTIMEMARKER = 0x4;
inline constexpr std::uint32_t TIME_FORCE24HOURFORMAT = 0x8;

// CompareStringA flags and results.
inline constexpr std::uint32_t NORM_IGNORECASE = 0x1;
inline constexpr std::uint32_t NORM_IGNORENONSPACE = 0x2;
inline constexpr std::uint32_t NORM_IGNORESYMBOLS = 0x4;
inline constexpr std::uint32_t SORT_STRINGSORT = 0x1000;
inline constexpr std::uint32_t NORM_IGNOREKANATYPE = 0x10000;
inline constexpr std::uint32_t NORM_IGNOREWIDTH = 0x20000;
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// The user's default locale: from LC_ALL, LC_MESSAGES or LANG (the first
// that is set and not empty); C and POSIX, an unknown name or none at all
// mean English (United States).
LCID GetUserDefaultLCID();

// Calls proc with each installed locale's identifier as 8 hexadecimal
// digits, in ascending order of identifiers, until proc returns 0. Fails
// (last error 1004) for a selector other than LCID_INSTALLED or
// LCID_SUPPORTED, and for a null proc (87).
using LOCALE_ENUMPROCA = int (*)(char* lcid_text);
bool EnumSystemLocalesA(LOCALE_ENUMPROCA proc, std::uint32_t flags);

// Stores the locale's information of the type, zero-terminated, in data
// (size bytes) and returns its length with the zero; with size 0 returns
// the length it needs. Fails with 0 and last error 87 (unknown locale),
// 1004 (unknown type) or 122 (data too small). Texts are in the locale's
// ANSI code page (the process's with LOCALE_USE_CP_ACP).
int GetLocaleInfoA(LCID locale, std::uint32_t type, char* data, int size);

struct NUMBERFMTA {
  std::uint32_t NumDigits;
  std::uint32_t LeadingZero;
  std::uint32_t Grouping;
  char* lpDecimalSep;
  char* lpThousandSep;
  std::uint32_t NegativeOrder;
};

struct CURRENCYFMTA {
  std::uint32_t NumDigits;
  std::uint32_t LeadingZero;
  std::uint32_t Grouping;
  char* lpDecimalSep;
  char* lpThousandSep;
  std::uint32_t NegativeOrder;
  std::uint32_t PositiveOrder;
  char* lpCurrencySymbol;
};

// Formats value, a number in plain syntax (an optional "-", digits, an
// optional "." and digits), in the locale's manner or by format. Returns
// the length with the zero (with size 0: the length needed). Fails with 87
// (a value that is not a number, an unknown locale), 1004 (bad flags, or
// flags together with a format) or 122 (out too small).
int GetNumberFormatA(LCID locale, std::uint32_t flags, const char* value, const NUMBERFMTA* format,
                     char* out, int size);
int GetCurrencyFormatA(LCID locale, std::uint32_t flags, const char* value, const CURRENCYFMTA* format,
                       char* out, int size);

// The current local date and time.
void GetLocalTime(SYSTEMTIME* time);

// Formats a date (the current local one when date is null) by picture, or
// by the locale's short date, long date or year-month picture as flags
// select. Same returns and failures as GetNumberFormatA.
int GetDateFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* date, const char* picture,
                   char* out, int size);
int GetTimeFormatA(LCID locale, std::uint32_t flags, const SYSTEMTIME* time, const char* picture,
                   char* out, int size);

// Compares two byte strings (length -1: up to their zero) by the locale's
// collation, the bytes read in the locale's ANSI code page. Returns
// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, or 0 on failure (87 bad
// arguments or locale, 1004 bad flags).
int CompareStringA(LCID locale, std::uint32_t flags, const char* s1, int n1, const char* s2, int n2);

// A critical section: a lock that the thread holding it may take again.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

}  // namespace plat
