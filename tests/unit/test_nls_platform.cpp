// The platform layer's locales and code pages: the user's default locale,
// locale information, formatting by Windows' rules with the locales' data,
// collation, and the code-page calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "nls_test_env.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/locale.h"
#include "support/child.h"
#include "support/system.h"

using namespace plat;
using testing_support::run_in_child;

namespace {

// The user's locale is English (United States) unless a test says otherwise.
const bool kUserLocale = nls_test::use_english_user_locale();

// The standard Windows locale identifiers for the four locales the tests compare: English (United
// States), German (Germany), French (France) and Japanese (Japan).
constexpr LCID kEnUS = 0x0409, kDeDE = 0x0407, kFrFR = 0x040C, kJaJP = 0x0411;

std::string info(LCID lcid, std::uint32_t type) {
  char buf[128];
  int n = GetLocaleInfoA(lcid, type, buf, sizeof buf);
  // GetLocaleInfoA's count includes the terminating zero, so the text is one shorter. For example,
  // "English" gives n = 8 and a 7-character string. A return of zero or less becomes "<failed>",
  // which no expected value equals.
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n - 1)) : "<failed>";
}

// Formats with a roomy buffer; "<87>" and the like for a failure.
template <typename Call>
std::string answer(Call call) {
  char buf[128];
  // Clearing the error first means a failure reports the code set by this call, not one left over
  // from an earlier call.
  SetLastError(0);
  int n = call(buf, static_cast<int>(sizeof buf));
  // Zero is the only failure return. The text then becomes the error code in angle brackets, so
  // one expected string checks both the failure and its reason.
  if (n == 0) return "<" + std::to_string(GetLastError()) + ">";
  // A success must count exactly the text plus its terminating zero. This catches a formatter that
  // returns a length other than what it wrote.
  EXPECT_EQ(std::string(buf).size() + 1, static_cast<std::size_t>(n));
  return std::string(buf);
}

std::string number(LCID l, const char* v, std::uint32_t flags = 0) {
  return answer([&](char* b, int n) { return GetNumberFormatA(l, flags, v, nullptr, b, n); });
}
std::string currency(LCID l, const char* v, std::uint32_t flags = 0) {
  return answer([&](char* b, int n) { return GetCurrencyFormatA(l, flags, v, nullptr, b, n); });
}
std::string date(LCID l, const SYSTEMTIME& t, std::uint32_t flags = 0, const char* picture = nullptr) {
  return answer([&](char* b, int n) { return GetDateFormatA(l, flags, &t, picture, b, n); });
}
std::string time_of(LCID l, const SYSTEMTIME& t, std::uint32_t flags = 0, const char* picture = nullptr) {
  return answer([&](char* b, int n) { return GetTimeFormatA(l, flags, &t, picture, b, n); });
}

// The SYSTEMTIME fields are year, month, day of week (Sunday is 0), day, hour, minute, second and
// milliseconds. Both constants give day of week 4, Thursday, which matches their dates.
const SYSTEMTIME kEpoch{1970, 1, 4, 1, 0, 0, 0, 0};
const SYSTEMTIME kAfternoon{2024, 2, 4, 29, 13, 5, 9, 0};  // Thursday 29 February 2024, 13:05:09

}  // namespace

TEST(Locales, AreListedOnceEachInAscendingOrderAsEightHexDigits) {
  // The callbacks are capture-less lambdas so that they convert to plain function pointers. They
  // reach their results only through static storage, which is cleared in case the test runs more
  // than once.
  static std::vector<std::string> seen;
  seen.clear();
  ASSERT_TRUE(EnumSystemLocalesA([](char* t) { seen.emplace_back(t); return 1; }, LCID_INSTALLED));
  ASSERT_GT(seen.size(), 100u);
  // Wine lists the locales by name, not by identifier (there each is
  // checked to come once), writes the hexadecimal digits in lower case, and
  // takes a selector that Windows refuses.
  const bool wine = testing_support::under_wine();
  // The accepted digit set depends on the platform's letter case, so every name must be exactly
  // eight hexadecimal digits in that case.
  const char* digits = wine ? "0123456789abcdef" : "0123456789ABCDEF";
  std::vector<unsigned long> ids;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(seen[i].size(), 8u);
    ASSERT_EQ(seen[i].find_first_not_of(digits), std::string::npos) << seen[i];
    ids.push_back(std::strtoul(seen[i].c_str(), nullptr, 16));
    // Off Wine, each identifier must be strictly greater than the previous one. This proves both
    // the order and that no locale is listed twice.
    if (i && !wine) ASSERT_LT(ids[i - 1], ids[i]);
  }
  // Sorting and then looking for equal neighbours also checks for duplicates under Wine, where the
  // listing order is not checked.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  for (unsigned long want : {kEnUS, kDeDE, kFrFR, kJaJP})
    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), want)) << std::hex << want;

  // The callback returns 0 on its third call. Enumeration must stop right there, so calls ends at
  // 3, and stopping early still counts as success.
  static int calls;
  calls = 0;
  EXPECT_TRUE(EnumSystemLocalesA([](char*) { return ++calls < 3 ? 1 : 0; }, LCID_INSTALLED));
  EXPECT_EQ(calls, 3);
  if (!wine) {
    // Selector 4 is neither installed nor supported, so Windows refuses it with an invalid-flags
    // error.
    EXPECT_FALSE(EnumSystemLocalesA([](char*) { return 1; }, 4));
    EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  }
}

TEST(LocaleInfo, GivesTheLocalesSettings) {
  struct Case {
    LCID lcid;
    std::uint32_t type;
    const char* want;
  };
  // Where Wine's locale data differ: short dates without leading zeros, the
  // French group separator (a no-break space) and the Japanese currency
  // symbol (the full-width yen).
  const std::pair<LCID, std::uint32_t> wine_differs[] = {{kDeDE, LOCALE_SSHORTDATE},
                                                         {kFrFR, LOCALE_STHOUSAND},
                                                         {kJaJP, LOCALE_SSHORTDATE},
                                                         {kJaJP, LOCALE_SCURRENCY}};
  // Consecutive type constants are reached by offset. LOCALE_SABBREVMONTHNAME1 + 11 is December's
  // abbreviation. LOCALE_SDAYNAME1 + 6 is Sunday's name, because the day names start at Monday.
  const Case cases[] = {
      {kEnUS, LOCALE_SENGLANGUAGE, "English"},   {kEnUS, LOCALE_SENGCOUNTRY, "United States"},
      {kEnUS, LOCALE_IDEFAULTANSICODEPAGE, "1252"}, {kEnUS, LOCALE_IDEFAULTCODEPAGE, "437"},
      {kEnUS, LOCALE_SDECIMAL, "."},             {kEnUS, LOCALE_STHOUSAND, ","},
      {kEnUS, LOCALE_SGROUPING, "3;0"},          {kEnUS, LOCALE_SCURRENCY, "$"},
      {kEnUS, LOCALE_ICURRDIGITS, "2"},          {kEnUS, LOCALE_ICURRENCY, "0"},
      {kEnUS, LOCALE_SSHORTDATE, "M/d/yyyy"},    {kEnUS, LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"},
      {kEnUS, LOCALE_STIMEFORMAT, "h:mm:ss tt"}, {kEnUS, LOCALE_S1159, "AM"},
      {kEnUS, LOCALE_S2359, "PM"},               {kEnUS, LOCALE_IMEASURE, "1"},
      {kEnUS, LOCALE_IFIRSTDAYOFWEEK, "6"},      {kEnUS, LOCALE_SLIST, ","},
      {kEnUS, LOCALE_SDAYNAME1, "Monday"},       {kEnUS, LOCALE_SABBREVMONTHNAME1 + 11, "Dec"},
      {kEnUS, LOCALE_SABBREVCTRYNAME, "USA"},    {kEnUS, LOCALE_ILANGUAGE, "0409"},
      {kDeDE, LOCALE_SENGLANGUAGE, "German"},    {kDeDE, LOCALE_SNATIVELANGNAME, "Deutsch"},
      {kDeDE, LOCALE_IDEFAULTCODEPAGE, "850"},   {kDeDE, LOCALE_SDECIMAL, ","},
      {kDeDE, LOCALE_STHOUSAND, "."},            {kDeDE, LOCALE_SCURRENCY, "\x80"},
      {kDeDE, LOCALE_ICURRENCY, "3"},            {kDeDE, LOCALE_INEGCURR, "8"},
      {kDeDE, LOCALE_SSHORTDATE, "dd.MM.yyyy"},  {kDeDE, LOCALE_STIMEFORMAT, "HH:mm:ss"},
      {kDeDE, LOCALE_SMONTHNAME1 + 2, "M\xe4rz"}, {kDeDE, LOCALE_IMEASURE, "0"},
      {kDeDE, LOCALE_IFIRSTDAYOFWEEK, "0"},      {kDeDE, LOCALE_SLIST, ";"},
      {kFrFR, LOCALE_SNATIVELANGNAME, "fran\xe7" "ais"}, {kFrFR, LOCALE_SSHORTDATE, "dd/MM/yyyy"},
      {kFrFR, LOCALE_STHOUSAND, " "},            {kFrFR, LOCALE_SDAYNAME1 + 6, "dimanche"},
      {kJaJP, LOCALE_IDEFAULTANSICODEPAGE, "932"}, {kJaJP, LOCALE_SSHORTDATE, "yyyy/MM/dd"},
      {kJaJP, LOCALE_STIMEFORMAT, "H:mm:ss"},    {kJaJP, LOCALE_S1159, "\x8c\xdf\x91\x4f"},
      {kJaJP, LOCALE_SNATIVELANGNAME, "\x93\xfa\x96\x7b\x8c\xea"}, {kJaJP, LOCALE_SCURRENCY, "\\"},
      {kJaJP, LOCALE_ICURRDIGITS, "0"},
  };
  for (const Case& c : cases) {
    // Under Wine, the (locale, type) pairs listed in wine_differs are skipped rather than compared
    // against a different expected value.
    if (testing_support::under_wine() &&
        std::find(std::begin(wine_differs), std::end(wine_differs), std::make_pair(c.lcid, c.type)) !=
            std::end(wine_differs))
      continue;
    EXPECT_EQ(info(c.lcid, c.type), c.want) << std::hex << c.lcid << " " << c.type;
  }
}

TEST(LocaleInfo, MeasuresRefusesAndFailsAsWin32Does) {
  // With no buffer and size 0, the call returns the size needed: 13 characters of "United States"
  // plus the zero, so 14.
  EXPECT_EQ(GetLocaleInfoA(kEnUS, LOCALE_SENGCOUNTRY, nullptr, 0), 14);
  char small[13];
  // Thirteen bytes hold the text but not its zero, so the call fails instead of truncating.
  EXPECT_EQ(GetLocaleInfoA(kEnUS, LOCALE_SENGCOUNTRY, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  char buf[64];
  EXPECT_EQ(GetLocaleInfoA(kEnUS, 0x7777, buf, sizeof buf), 0);
  EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  // An identifier that names no locale is a bad parameter, not a bad flag.
  EXPECT_EQ(GetLocaleInfoA(0x1234, LOCALE_SENGLANGUAGE, buf, sizeof buf), 0);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  // LOCALE_USER_DEFAULT resolves to the user's locale, which kUserLocale has set to English.
  EXPECT_EQ(info(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE), "English");
  // LOCALE_USE_CP_ACP converts the text to the process's code page rather than the locale's own.
  // Characters with no equivalent there come out as '?'.
  EXPECT_EQ(info(kJaJP, LOCALE_S1159 | LOCALE_USE_CP_ACP), "??");  // the process's 1252 lacks them
}

TEST(NumberFormat, FollowsEachLocale) {
  // Where Wine gives otherwise: its number formatting places one group
  // separator at most, and none where rounding adds a digit; its locale data
  // put negative amounts of money in parentheses, separate French groups
  // with a no-break space and give Japanese the full-width yen.
  enum : unsigned { kWineNumber = 1, kWineCurrency = 2 };
  struct Case {
    LCID lcid;
    const char* value;
    const char* number;
    const char* currency;
    unsigned wine_differs;
  };
  // Rounding can add a digit and a group, so 999.995 becomes 1,000.00. Leading zeros are dropped,
  // and a missing integer part becomes 0. Japanese currency has no decimals, so 1234.567 rounds to
  // \1,235.
  const Case cases[] = {
      {kEnUS, "1234.567", "1,234.57", "$1,234.57", 0},
      {kEnUS, "-1234.567", "-1,234.57", "-$1,234.57", kWineCurrency},
      {kEnUS, "1234567890123456789", "1,234,567,890,123,456,789.00", "$1,234,567,890,123,456,789.00",
       kWineNumber | kWineCurrency},
      {kEnUS, "999.995", "1,000.00", "$1,000.00", kWineNumber | kWineCurrency},
      {kEnUS, ".5", "0.50", "$0.50", 0},
      {kEnUS, "007", "7.00", "$7.00", 0},
      {kEnUS, "12.", "12.00", "$12.00", 0},
      {kDeDE, "1234.567", "1.234,57", "1.234,57 \x80", 0},
      {kDeDE, "-1234.567", "-1.234,57", "-1.234,57 \x80", 0},
      {kFrFR, "1234567.891", "1 234 567,89", "1 234 567,89 \x80", kWineNumber | kWineCurrency},
      {kFrFR, "-0.5", "-0,50", "-0,50 \x80", kWineCurrency},
      {kJaJP, "1234.567", "1,234.57", "\\1,235", kWineCurrency},
      {kJaJP, "-1234.5", "-1,234.50", "-\\1,235", kWineCurrency},
  };
  for (const Case& c : cases) {
    // On Windows, skip is 0 and every column is compared. Under Wine, only the columns not marked
    // in wine_differs are compared.
    const unsigned skip = testing_support::under_wine() ? c.wine_differs : 0;
    if (!(skip & kWineNumber)) EXPECT_EQ(number(c.lcid, c.value), c.number) << std::hex << c.lcid << " " << c.value;
    if (!(skip & kWineCurrency))
      EXPECT_EQ(currency(c.lcid, c.value), c.currency) << std::hex << c.lcid << " " << c.value;
  }
}

TEST(NumberFormat, RefusesWhatIsNotAPlainNumberAndBadFlags) {
  // Wine's number formatting takes an empty number, a lone sign or point
  // (as zero) and flags that Windows refuses, and answers a length query
  // wrongly.
  const bool wine = testing_support::under_wine();
  // Only an optional leading minus, digits and at most one point are accepted. Every other form
  // here, including signs, spaces, exponents, separators and a second point, fails with the same
  // error.
  for (const char* bad : {"", "-", ".", "abc", "1e5", "+5", " 5", "5 ", "1,000", "1.2.3", "--1"}) {
    // The inputs shorter than two characters are the empty, lone-sign and lone-point cases, which
    // Wine accepts.
    if (wine && std::strlen(bad) < 2) continue;
    EXPECT_EQ(number(kEnUS, bad), "<87>") << bad;
    EXPECT_EQ(currency(kEnUS, bad), "<87>") << bad;
  }
  // LOCALE_NOUSEROVERRIDE is accepted when no explicit layout is passed.
  EXPECT_EQ(number(kEnUS, "1", LOCALE_NOUSEROVERRIDE), "1.00");
  if (!wine) EXPECT_EQ(number(kEnUS, "1", 0x4), "<1004>");
  EXPECT_EQ(number(0x1234, "1"), "<87>");
  char out[8];
  // The size query counts "1,234.50" plus its zero, so 9. An 8-byte buffer therefore fails.
  if (!wine) EXPECT_EQ(GetNumberFormatA(kEnUS, 0, "1234.5", nullptr, nullptr, 0), 9);
  EXPECT_EQ(GetNumberFormatA(kEnUS, 0, "1234.5", nullptr, out, 8), 0);  // no room for the zero
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
}

TEST(NumberFormat, TakesAnExplicitLayout) {
  char dec[] = ",", sep[] = "'", sym[] = "CHF";
  // No leading zero, three decimals and negative order 0 (parentheses) turn -0.25 into "(,250)".
  NUMBERFMTA n{3, 0, 3, dec, sep, 0};
  EXPECT_EQ(answer([&](char* b, int s) { return GetNumberFormatA(kEnUS, 0, "-0.25", &n, b, s); }), "(,250)");
  // A grouping of 32 puts 3 digits in the first group and 2 in each group after it, giving
  // 1'23'45'678. Negative order 8 puts the minus in front and the symbol after a space.
  CURRENCYFMTA c{2, 1, 32, dec, sep, 8, 3, sym};
  EXPECT_EQ(answer([&](char* b, int s) { return GetCurrencyFormatA(kEnUS, 0, "-12345678", &c, b, s); }),
            "-1'23'45'678,00 CHF");
  // A user-override flag makes no sense with an explicit layout, so it is refused as a bad flag.
  EXPECT_EQ(answer([&](char* b, int s) { return GetNumberFormatA(kEnUS, LOCALE_NOUSEROVERRIDE, "1", &n, b, s); }),
            "<1004>");
}

TEST(DateFormat, FollowsEachLocale) {
  EXPECT_EQ(date(kEnUS, kEpoch), "1/1/1970");
  EXPECT_EQ(date(kEnUS, kEpoch, DATE_LONGDATE), "Thursday, January 1, 1970");
  EXPECT_EQ(date(kEnUS, kAfternoon, DATE_YEARMONTH), "February 2024");
  // Wine's locale data give short dates without leading zeros.
  const bool wine = testing_support::under_wine();
  if (!wine) EXPECT_EQ(date(kDeDE, kEpoch), "01.01.1970");
  // The leap day is valid, and the long German date spells out the weekday and month.
  EXPECT_EQ(date(kDeDE, kAfternoon, DATE_LONGDATE), "Donnerstag, 29. Februar 2024");
  EXPECT_EQ(date(kFrFR, kAfternoon), "29/02/2024");
  EXPECT_EQ(date(kFrFR, kAfternoon, DATE_LONGDATE), "jeudi 29 f\xe9vrier 2024");
  if (!wine) EXPECT_EQ(date(kJaJP, kAfternoon), "2024/02/29");
  EXPECT_EQ(date(kJaJP, kAfternoon, DATE_YEARMONTH), "2024\x94N2\x8c\x8e");  // 2024年2月
}

TEST(DateFormat, PicturesFlagsAndInvalidDates) {
  // Quoted text is copied as written, and a doubled quote inside it gives one quote. A lone y
  // gives the year without its century, so 2024 becomes 24.
  EXPECT_EQ(date(kEnUS, kAfternoon, 0, "ddd d MMM yy 'y''s' y"), "Thu 29 Feb 24 y's 24");
  EXPECT_EQ(date(kEnUS, kEpoch, 0, "dd/MM/yyyy"), "01/01/1970");
  // The format flags exclude each other, and none may be combined with a picture.
  EXPECT_EQ(date(kEnUS, kEpoch, DATE_SHORTDATE | DATE_LONGDATE), "<1004>");
  EXPECT_EQ(date(kEnUS, kEpoch, DATE_SHORTDATE, "d"), "<1004>");
  // Wine's date formatting takes flags that Windows refuses, and 29
  // February of a common year (as 1 March).
  const bool wine = testing_support::under_wine();
  if (!wine) EXPECT_EQ(date(kEnUS, kEpoch, 0x100), "<1004>");
  SYSTEMTIME bad = kAfternoon;
  // 2023 is a common year, so 29 February is an invalid date rather than being carried into March.
  bad.wYear = 2023;  // no 29 February
  if (!wine) EXPECT_EQ(date(kEnUS, bad), "<87>");
  bad = kEpoch;
  bad.wMonth = 13;
  EXPECT_EQ(date(kEnUS, bad), "<87>");
}

TEST(TimeFormat, FollowsEachLocaleAndItsFlags) {
  EXPECT_EQ(time_of(kEnUS, kEpoch), "12:00:00 AM");
  EXPECT_EQ(time_of(kEnUS, kAfternoon), "1:05:09 PM");
  EXPECT_EQ(time_of(kEnUS, kAfternoon, TIME_NOSECONDS), "1:05 PM");
  // Only the hour and the time marker remain. An hour of 13 becomes 1 in 12-hour form.
  EXPECT_EQ(time_of(kEnUS, kAfternoon, TIME_NOMINUTESORSECONDS), "1 PM");
  EXPECT_EQ(time_of(kEnUS, kAfternoon, TIME_NOTIMEMARKER), "1:05:09");
  // Forcing 24-hour format keeps the hour at 13, and the marker flag drops " PM".
  EXPECT_EQ(time_of(kEnUS, kAfternoon, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER), "13:05:09");
  EXPECT_EQ(time_of(kDeDE, kAfternoon), "13:05:09");
  EXPECT_EQ(time_of(kFrFR, kEpoch), "00:00:00");
  EXPECT_EQ(time_of(kJaJP, kAfternoon), "13:05:09");
  EXPECT_EQ(time_of(kJaJP, kAfternoon, 0, "tt h:mm"), "\x8c\xdf\x8c\xe3 1:05");  // 午後
  // Wine's time formatting keeps the space after a time marker it leaves
  // out, and takes flags that Windows refuses.
  const bool wine = testing_support::under_wine();
  // When the marker is suppressed, the space that follows it in the picture is dropped too. Only
  // the zero-padded 12-hour hour remains.
  EXPECT_EQ(time_of(kEnUS, kAfternoon, TIME_NOTIMEMARKER, "tt hh"), wine ? " 01" : "01");
  // A single t gives the first character of the marker.
  EXPECT_EQ(time_of(kEnUS, kAfternoon, 0, "t"), "P");
  SYSTEMTIME bad = kEpoch;
  // Hours run from 0 to 23, so 24 fails as an invalid parameter.
  bad.wHour = 24;
  EXPECT_EQ(time_of(kEnUS, bad), "<87>");
  if (!wine) EXPECT_EQ(time_of(kEnUS, kEpoch, 0x10), "<1004>");
}

TEST(CompareString, UsesTheLocalesCollationAndFlags) {
  struct Case {
    const char* a;
    const char* b;
    std::uint32_t flags;
    int want;
  };
  // Lower case sorts before upper case, and an accented letter after the plain one, unless the
  // matching ignore flag is set. By default the hyphen is passed over, so "co-op" sorts after
  // "coop". SORT_STRINGSORT treats the hyphen as a symbol that comes before letters.
  const Case cases[] = {
      {"abc", "abd", 0, CSTR_LESS_THAN},
      {"abc", "abc", 0, CSTR_EQUAL},
      {"abc", "ABC", 0, CSTR_LESS_THAN},
      {"abc", "ABC", NORM_IGNORECASE, CSTR_EQUAL},
      {"r\xe9sum\xe9", "resume", 0, CSTR_GREATER_THAN},
      {"r\xe9sum\xe9", "resume", NORM_IGNORENONSPACE, CSTR_EQUAL},
      {"R\xe9sum\xe9", "resume", NORM_IGNORENONSPACE, CSTR_GREATER_THAN},
      {"R\xe9sum\xe9", "resume", NORM_IGNORENONSPACE | NORM_IGNORECASE, CSTR_EQUAL},
      {"a.b c", "abc", NORM_IGNORESYMBOLS, CSTR_EQUAL},
      {"co-op", "coop", 0, CSTR_GREATER_THAN},
      {"co-op", "coop", SORT_STRINGSORT, CSTR_LESS_THAN},
      {"co-op", "cop", 0, CSTR_LESS_THAN},
      {"abc", "abc ", 0, CSTR_LESS_THAN},
      {"\xe4", "b", 0, CSTR_LESS_THAN},  // ä sorts with a
  };
  // Lengths of -1 mean each string runs to its terminating zero.
  for (const Case& c : cases)
    EXPECT_EQ(CompareStringA(kEnUS, c.flags, c.a, -1, c.b, -1), c.want) << c.a << " / " << c.b;
  // Explicit lengths of 3 compare only "abc", so the differing fourth characters are never seen.
  EXPECT_EQ(CompareStringA(kEnUS, 0, "abcX", 3, "abcY", 3), CSTR_EQUAL);
  EXPECT_EQ(CompareStringA(kEnUS, 0x8, "a", 1, "b", 1), 0);
  EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  // A null string with a positive length is a bad parameter.
  EXPECT_EQ(CompareStringA(kEnUS, 0, nullptr, 1, "b", 1), 0);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

TEST(CodePages, ValidityInformationAndLeadBytes) {
  for (std::uint32_t cp : {437u, 850u, 852u, 866u, 874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u,
                           1254u, 1255u, 1256u, 1257u, 1258u, 65001u})
    EXPECT_TRUE(IsValidCodePage(cp)) << cp;
  for (std::uint32_t cp : {0u, 1u, 12345u, 1200u}) EXPECT_FALSE(IsValidCodePage(cp)) << cp;

  CPINFO info;
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  // LeadByte holds pairs of range bounds, closed by a pair of zeros. The first six bytes must
  // match exactly.
  const std::uint8_t lead932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  EXPECT_EQ(std::memcmp(info.LeadByte, lead932, sizeof lead932), 0);
  ASSERT_TRUE(GetCPInfo(1252, &info));
  EXPECT_EQ(info.MaxCharSize, 1u);
  EXPECT_EQ(info.LeadByte[0], 0);
  // The single-byte page has no lead bytes, and it substitutes '?' for characters it cannot
  // represent.
  EXPECT_EQ(info.DefaultChar[0], '?');
  ASSERT_TRUE(GetCPInfo(65001, &info));
  EXPECT_EQ(info.MaxCharSize, 4u);
  EXPECT_FALSE(GetCPInfo(12345, &info));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);

  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x81));
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x9F));
  // Probes bytes at and next to the edges of the ranges reported above, including a single-byte
  // katakana, so an off-by-one in either range shows up.
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA0));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xB1));  // a half-width katakana
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xFC));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xFD));
  for (std::uint32_t cp : {936u, 949u, 950u}) {
    EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0x81));
    EXPECT_TRUE(IsDBCSLeadByteEx(cp, 0xFE));
    EXPECT_FALSE(IsDBCSLeadByteEx(cp, 0x80));
  }
  EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x81));
  // Neither a single-byte page nor UTF-8 reports any lead bytes.
  EXPECT_FALSE(IsDBCSLeadByteEx(65001, 0xE3));
}

TEST(CodePages, AreListedInAscendingOrder) {
  static std::vector<unsigned long> seen;
  seen.clear();
  // The code pages arrive as decimal text and are parsed in base 10, unlike the hexadecimal locale
  // names.
  ASSERT_TRUE(EnumSystemCodePagesA([](char* t) { seen.push_back(std::strtoul(t, nullptr, 10)); return 1; },
                                   CP_INSTALLED));
  // Wine lists the code pages out of order and without 65001, and takes a
  // selector that Windows refuses.
  const bool wine = testing_support::under_wine();
  if (!wine) EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  for (unsigned long cp : {437ul, 932ul, 1252ul, 65001ul})
    if (!wine || cp != 65001) EXPECT_NE(std::find(seen.begin(), seen.end(), cp), seen.end()) << cp;
  if (!wine) {
    // Selector 0 is refused, as 4 is for locales.
    EXPECT_FALSE(EnumSystemCodePagesA([](char*) { return 1; }, 0));
    EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  }
}

TEST(CodePages, ConsoleCodePagesAreSetSeparatelyAndRefuseInvalidOnes) {
  // Console code pages belong to the whole process, so the changes happen in a child and cannot
  // leak into other tests.
  auto r = run_in_child([] {
    bool a = SetConsoleCP(932);
    bool b = SetConsoleCP(12345);
    std::uint32_t err = GetLastError();
    bool c = SetConsoleOutputCP(65001);
    std::printf("%d %d %u %d %u %u", a, b, err, c, GetConsoleCP(), GetConsoleOutputCP());
  });
  // The refused 12345 leaves the input page at 932, and setting the output page does not change
  // the input page.
  EXPECT_EQ(r.out, "1 0 87 1 932 65001");
}

TEST(CodePages, TheRuntimesMultibyteCodePage) {
  auto r = run_in_child([] {
    int a = _setmbcp(932);
    int got = _getmbcp();
    int b = _setmbcp(12345);
    std::printf("%d %d %d %d %d", a, got, b, get_errno(), _getmbcp());
  });
  // _setmbcp returns 0 on success and -1 on failure, with errno set to EINVAL (22). A failure
  // leaves the previous page, 932, in place.
  EXPECT_EQ(r.out, "0 932 -1 22 932");
}

TEST(Conversion, MultiByteToWideChar) {
  char16_t out[16];
  const char sjis[] = "A\x82\xa0\x88\x9f";  // A, あ, 亜
  // Five bytes decode to three UTF-16 units, because the two non-ASCII characters take two bytes
  // each.
  ASSERT_EQ(MultiByteToWideChar(932, 0, sjis, 5, out, 16), 3);
  EXPECT_EQ(out[0], u'A');
  EXPECT_EQ(out[1], u'\u3042');
  EXPECT_EQ(out[2], u'\u4e9c');
  EXPECT_EQ(MultiByteToWideChar(932, 0, sjis, 5, nullptr, 0), 3);
  // A length of -1 converts up to and including the terminating zero, so one more unit is counted.
  EXPECT_EQ(MultiByteToWideChar(932, 0, sjis, -1, out, 16), 4);  // with its zero
  EXPECT_EQ(MultiByteToWideChar(932, 0, sjis, 5, out, 2), 0);
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  // The string ends after a lead byte. With MB_ERR_INVALID_CHARS this fails; without the flag, the
  // lone byte becomes a replacement character.
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "A\x82", 2, out, 16), 0);
  EXPECT_EQ(GetLastError(), kErrorNoUnicodeTranslation);
  // Wine reads a lone lead byte as the katakana middle dot (U+30FB), and
  // takes flags that Windows refuses.
  const bool wine = testing_support::under_wine();
  ASSERT_EQ(MultiByteToWideChar(932, 0, "A\x82", 2, out, 16), 2);
  EXPECT_EQ(out[1], wine ? u'\u30fb' : u'\ufffd');
  if (!wine) {
    EXPECT_EQ(MultiByteToWideChar(932, MB_PRECOMPOSED | MB_COMPOSITE, "A", 1, out, 16), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
    EXPECT_EQ(MultiByteToWideChar(65001, MB_PRECOMPOSED, "A", 1, out, 16), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  }
  // MB_COMPOSITE splits the accented letter into its base and a combining acute. 0x80 is the euro
  // sign in 1252, so two bytes give three units.
  ASSERT_EQ(MultiByteToWideChar(1252, MB_COMPOSITE, "\xe9\x80", 2, out, 16), 3);
  EXPECT_EQ(out[0], u'e');
  EXPECT_EQ(out[1], u'\u0301');
  EXPECT_EQ(out[2], u'\u20ac');
  // A source length of zero is an invalid parameter rather than an empty success.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "A", 0, out, 16), 0);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "A", 1, out, 16), 0);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

TEST(Conversion, WideCharToMultiByte) {
  char out[16];
  const char16_t text[] = u"A\u3042\u4e9c";
  ASSERT_EQ(WideCharToMultiByte(932, 0, text, 3, out, 16, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(out, 5), "A\x82\xa0\x88\x9f");
  EXPECT_EQ(WideCharToMultiByte(932, 0, text, 3, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(932, 0, text, 3, out, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);

  int used = -1;
  // Characters with no 1252 form become the code page's default character, '?', and the used flag
  // is set. The euro maps to 0x80.
  ASSERT_EQ(WideCharToMultiByte(1252, 0, u"\u00e9\u3042\u20ac", 3, out, 16, nullptr, &used), 3);
  EXPECT_EQ(std::string(out, 3), "\xe9?\x80");
  EXPECT_EQ(used, 1);
  // Best fit: the base letter; the default character only where none is.
  ASSERT_EQ(WideCharToMultiByte(1252, 0, u"\u0100\uff21\u3042", 3, out, 16, "*", &used), 3);
  EXPECT_EQ(std::string(out, 3), "AA*");
  EXPECT_EQ(used, 1);
  ASSERT_EQ(WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, u"\u0100", 1, out, 16, nullptr, &used), 1);
  EXPECT_EQ(out[0], '?');
  // In 932, é falls back to e and the yen sign to a backslash. Fallbacks do not count as using the
  // default character, so used stays 0.
  ASSERT_EQ(WideCharToMultiByte(932, 0, u"\u00e9\u00a5", 2, out, 16, nullptr, &used), 2);
  EXPECT_EQ(std::string(out, 2), "e\\");
  EXPECT_EQ(used, 0);
  // A combining accent alone has no best fit; Wine's is the spacing acute.
  ASSERT_EQ(WideCharToMultiByte(1252, 0, u"e\u0301", 2, out, 16, "*", &used), 2);
  EXPECT_EQ(std::string(out, 2), testing_support::under_wine() ? "e\xb4" : "e*");
  EXPECT_EQ(used, testing_support::under_wine() ? 0 : 1);
  // WC_COMPOSITECHECK joins e and the combining acute into the single 1252 byte for é.
  ASSERT_EQ(WideCharToMultiByte(1252, WC_COMPOSITECHECK, u"e\u0301", 2, out, 16, "*", &used), 1);
  EXPECT_EQ(out[0], '\xe9');
  EXPECT_EQ(used, 0);

  // Wine takes flags and a default character with UTF-8 that Windows
  // refuses, and WC_DISCARDNS or WC_SEPCHARS without WC_COMPOSITECHECK.
  const bool wine = testing_support::under_wine();
  if (!wine) {
    EXPECT_EQ(WideCharToMultiByte(65001, WC_COMPOSITECHECK | WC_SEPCHARS, text, 3, out, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
    // UTF-8 accepts no default character.
    EXPECT_EQ(WideCharToMultiByte(65001, 0, text, 3, out, 16, "?", nullptr), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  }
  // A takes one byte, and each of the two other characters takes three in UTF-8, so the total is
  // 7.
  ASSERT_EQ(WideCharToMultiByte(65001, 0, text, 3, out, 16, nullptr, nullptr), 7);
  EXPECT_EQ(std::string(out, 7), "A\xe3\x81\x82\xe4\xba\x9c");
  const char16_t lone[] = {u'A', 0xD800};
  // A high surrogate with no low surrogate after it cannot be encoded, and WC_ERR_INVALID_CHARS
  // turns that into a failure.
  EXPECT_EQ(WideCharToMultiByte(65001, WC_ERR_INVALID_CHARS, lone, 2, out, 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), kErrorNoUnicodeTranslation);
  if (!wine) {
    // WC_DISCARDNS and WC_SEPCHARS are accepted only together with WC_COMPOSITECHECK.
    EXPECT_EQ(WideCharToMultiByte(1252, WC_DISCARDNS | WC_SEPCHARS, text, 3, out, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  }
}
