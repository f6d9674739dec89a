// What the Linux locale and code-page calls share: the locale data read
// from ICU once per locale, and the ICU converters kept once per code page.
#pragma once

#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/locale.h"

namespace plat::posix {

// A locale's settings, read from ICU once and kept for the process. All
// texts are UTF-16; Windows pictures are already in Windows' own syntax.
struct LocaleData {
  LCID lcid = 0;
  std::string icu_name;          // "de_DE"
  std::uint32_t ansi_cp = 1252;  // 0 for a locale without one
  std::uint32_t oem_cp = 850;    // 1 for a locale without one
  icu::UnicodeString eng_language, eng_country, native_language, native_country;
  icu::UnicodeString abbrev_language, abbrev_country;
  icu::UnicodeString decimal, thousand, grouping, list, positive_sign, negative_sign;
  icu::UnicodeString currency, intl_symbol, mon_decimal, mon_thousand;
  int currency_digits = 2;
  int positive_currency = 0;  // Windows' ICURRENCY
  int negative_currency = 1;  // Windows' INEGCURR
  int negative_number = 1;    // Windows' INEGNUMBER
  int measure = 0;            // 0 metric, 1 U.S.
  int first_day = 0;          // 0 Monday .. 6 Sunday
  icu::UnicodeString day_names[7], abbrev_day_names[7];  // Monday first
  icu::UnicodeString month_names[12], abbrev_month_names[12];
  icu::UnicodeString am, pm;
  icu::UnicodeString short_date, long_date, year_month, time_format;  // Windows pictures
};

// The data of a locale (0, LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT
// mean the user's default), or null when the locale is not installed.
const LocaleData* locale_data(LCID locale);

// The installed locales, in ascending order.
const std::vector<LCID>& installed_locales();

// The user's default locale's ANSI and OEM code pages as Windows sets them
// for the process (1252 and 850 for a locale without them).
std::uint32_t user_ansi_cp();

// Text in a code page, with the characters it lacks replaced as Windows
// replaces them (best fit, else "?"); narrow no-break spaces become spaces.
std::string to_codepage(std::uint32_t codepage, const icu::UnicodeString& text);

// Bytes of a code page as UTF-16 (invalid bytes replaced).
icu::UnicodeString from_codepage(std::uint32_t codepage, const char* bytes, std::size_t n);

// The code page in which a locale call answers.
std::uint32_t answer_codepage(const LocaleData& data, std::uint32_t flags);

// Stores text and its zero in out (size bytes) as the Win32 locale calls
// do: returns the length with the zero; with size 0 only the length; 0 and
// last error 122 when it does not fit.
int store_answer(const std::string& text, char* out, int size);

}  // namespace plat::posix
