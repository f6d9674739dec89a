// The national-language routines: choosing and reading the locale, locale
// information, code pages, the lists of locales and code pages, and
// formatting in the current locale, also while another thread switches it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "dravport.h"
#include "nls_test_env.h"
#include "platform/codepage.h"
#include "support/child.h"
#include "support/system.h"

using testing_support::run_in_child;

namespace {

// The user's locale is English (United States); the current locale starts there.
const bool kUserLocale = [] {
  nls_test::use_english_user_locale();
  _I_NLS_INITIALIZE();
  return true;
}();

std::int32_t set_locale(const std::string& language, const char* country = nullptr,
                        const std::int32_t* codepage = nullptr) {
  return NLSSETLOCALE(language.data(), country, codepage, language.size(), country ? std::strlen(country) : 0);
}

struct Current {
  std::string language, country;
  std::int32_t codepage;
};

Current current() {
  Current c{std::string(64, '#'), std::string(64, '#'), -1};
  NLSGETLOCALE(c.language.data(), c.country.data(), &c.codepage, 64, 64);
  c.language.erase(c.language.find_last_not_of(' ') + 1);
  c.country.erase(c.country.find_last_not_of(' ') + 1);
  return c;
}

// A formatting routine's result and output ("<n>" for a status).
template <typename Call>
std::string formatted(Call call, std::size_t len = 40) {
  std::string out(len, '#');
  std::int32_t n = call(out.data(), len);
  if (n < 0) return "<" + std::to_string(n) + ">";
  EXPECT_EQ(out.find_first_not_of(' ', static_cast<std::size_t>(n)), std::string::npos) << out;
  return out.substr(0, static_cast<std::size_t>(n));
}

std::string number(const std::string& in, const std::int32_t* flags = nullptr, std::size_t len = 40) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATNUMBER(o, in.data(), flags, l, in.size()); }, len);
}
std::string currency(const std::string& in, const std::int32_t* flags = nullptr) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATCURRENCY(o, in.data(), flags, l, in.size()); });
}
std::string date(const std::int32_t* t, const std::int32_t* flags = nullptr) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATDATE(o, t, flags, l); });
}
std::string time_of(const std::int32_t* t, const std::int32_t* flags = nullptr) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATTIME(o, t, flags, l); });
}

// Puts English (United States) back after each test.
class Nls : public ::testing::Test {
 protected:
  void TearDown() override { ASSERT_EQ(set_locale("English", "United States"), 0); }
};

}  // namespace

TEST_F(Nls, StartsWithTheUsersLocale) {
  auto r = run_in_child([] {
    testing_support::set_env("LANG", "de_DE.UTF-8");
    _I_NLS_INITIALIZE();
    Current c = current();
    std::printf("%s/%s/%d", c.language.c_str(), c.country.c_str(), c.codepage);
  });
  EXPECT_EQ(r.out, "German/Germany/1252");
}

TEST_F(Nls, SetLocaleMatchesNamePrefixesCaseSensitively) {
  ASSERT_EQ(set_locale("German"), 0);
  EXPECT_EQ(current().language, "German");
  ASSERT_EQ(set_locale("English"), 0);
  EXPECT_EQ(current().language, "English");
  ASSERT_EQ(set_locale("Fren", "Can"), 0);
  EXPECT_EQ(current().country, "Canada");
  ASSERT_EQ(set_locale("English", "United"), 0);
  EXPECT_EQ(current().country, "United States");
  ASSERT_EQ(set_locale("English   ", "United Kingdom  "), 0);
  EXPECT_EQ(current().country, "United Kingdom");
  ASSERT_EQ(set_locale("Japanese", "   "), 0);  // a blank country is no country
  EXPECT_EQ(current().country, "Japan");
}

TEST_F(Nls, SetLocaleFailuresChangeNothing) {
  ASSERT_EQ(set_locale("French", "France"), 0);
  EXPECT_EQ(set_locale("english"), NLS_ERR_NO_LANGUAGE);
  EXPECT_EQ(set_locale("German", "Mars"), NLS_ERR_NO_COUNTRY);
  EXPECT_EQ(set_locale(std::string(70, 'E')), NLS_ERR_NO_LANGUAGE);  // longer than any name
  EXPECT_EQ(set_locale("German", std::string(70, 'G').c_str()), NLS_ERR_NO_COUNTRY);
  std::int32_t keep = -1;
  EXPECT_EQ(set_locale("Hindi", "India"), NLS_ERR_BAD_CODEPAGE);  // no ANSI code page
  EXPECT_EQ(current().country, "France");
  EXPECT_EQ(set_locale("Hindi", "India", &keep), 0);  // the code page left alone
  EXPECT_EQ(current().language, "Hindi");
  EXPECT_EQ(set_locale(""), 0);  // matches every locale
}

TEST_F(Nls, SetLocaleSetsTheRuntimesCodePageOnlyWhenAsked) {
  auto r = run_in_child([] {
    std::int32_t leave = -1, locale_cp = NLS_CODEPAGE_LOCALE;
    plat::_setmbcp(1252);
    set_locale("Japanese", nullptr, &leave);
    std::printf("%d ", plat::_getmbcp());
    set_locale("Japanese", nullptr, &locale_cp);
    std::printf("%d ", plat::_getmbcp());
    set_locale("Russian");
    std::printf("%d ", plat::_getmbcp());
    NLSSETLOCALE("Greek", static_cast<const char*>(DRAVPORT_OMITTED), static_cast<const std::int32_t*>(DRAVPORT_OMITTED), 5,
                 static_cast<std::size_t>(-1));
    std::printf("%d", plat::_getmbcp());
  });
  EXPECT_EQ(r.out, "1252 932 1251 1253");
}

TEST_F(Nls, GetLocaleStopsAtTheFirstOmittedOutput) {
  ASSERT_EQ(set_locale("Japanese"), 0);
  std::string country(8, '#');
  std::int32_t cp = -1;
  NLSGETLOCALE(nullptr, country.data(), &cp, 0, country.size());
  EXPECT_EQ(country, "########");
  EXPECT_EQ(cp, -1);
  std::string language(10, '#');
  NLSGETLOCALE(language.data(), nullptr, &cp, language.size(), 0);
  EXPECT_EQ(language, "Japanese  ");
  EXPECT_EQ(cp, -1);
  NLSGETLOCALE(language.data(), static_cast<char*>(DRAVPORT_OMITTED), &cp, language.size(),
               static_cast<std::size_t>(-1));
  EXPECT_EQ(cp, -1);
  std::string cut(4, '#');
  NLSGETLOCALE(cut.data(), country.data(), &cp, cut.size(), country.size());
  EXPECT_EQ(cut, "Japa");
  EXPECT_EQ(country, "Japan   ");
  EXPECT_EQ(cp, 1252);  // the process's code page, not Japanese's 932
}

TEST_F(Nls, LocaleInfoIsBlankFilledOrFailsWithMinus87) {
  ASSERT_EQ(set_locale("German", "Germany"), 0);
  std::int32_t type = 0x1002;
  std::string out(12, '#');
  EXPECT_EQ(NLSGETLOCALEINFO(&type, out.data(), out.size()), 7);
  EXPECT_EQ(out, "Germany     ");
  std::string exact(7, '#');
  EXPECT_EQ(NLSGETLOCALEINFO(&type, exact.data(), exact.size()), -87);  // no room for the zero
  EXPECT_EQ(exact.substr(0, 1), "#");
  type = 0x7777;
  EXPECT_EQ(NLSGETLOCALEINFO(&type, out.data(), out.size()), -87);
  type = 0x0E;  // decimal separator
  EXPECT_EQ(NLSGETLOCALEINFO(&type, out.data(), out.size()), 1);
  EXPECT_EQ(out, ",           ");
}

TEST_F(Nls, EnvironmentCodePages) {
  auto r = run_in_child([] {
    std::int32_t windows = -2, console = -4, locale = -3, cp932 = 932, bad = 12345;
    std::printf("%d %d %d ", NLSGETENVIRONMENTCODEPAGE(&windows), NLSGETENVIRONMENTCODEPAGE(&console),
                NLSGETENVIRONMENTCODEPAGE(&locale));
    std::printf("%d ", NLSSETENVIRONMENTCODEPAGE(&cp932, &windows));
    std::printf("%d ", NLSSETENVIRONMENTCODEPAGE(&bad, &console));
    std::printf("%u ", plat::GetConsoleCP());
    std::printf("%d ", NLSSETENVIRONMENTCODEPAGE(&cp932, &console));
    std::printf("%u %u", plat::GetConsoleCP(), plat::GetConsoleOutputCP());
  });
  EXPECT_EQ(r.out, "1252 437 -1004 -1004 -1000002 437 0 932 932");
}

TEST_F(Nls, EnumerationsCreateArraysThroughTheDescriptor) {
  dravport_array cps{};
  NLSENUMCODEPAGES(&cps);
  ASSERT_NE(cps.base, nullptr);
  EXPECT_EQ(cps.lower, 1);
  EXPECT_EQ(cps.element_length, 4u);
  EXPECT_EQ(cps.stride, 1);
  EXPECT_EQ(cps.rank, 1);
  auto* pages = static_cast<std::int32_t*>(cps.base);
  std::vector<std::int32_t> list(pages, pages + cps.upper);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  EXPECT_NE(std::find(list.begin(), list.end(), 932), list.end());
  std::free(cps.base);

  dravport_array locs{};
  NLSENUMLOCALES(&locs);
  ASSERT_NE(locs.base, nullptr);
  EXPECT_EQ(locs.element_length, 136u);
  EXPECT_EQ(locs.span, 136);
  ASSERT_GT(locs.upper, 200);  // more than the first scratch array holds
  auto* records = static_cast<NLS_LOCALE_RECORD*>(locs.base);
  int germany = 0;
  for (std::ptrdiff_t i = 0; i < locs.upper; ++i) {
    const NLS_LOCALE_RECORD& rec = records[i];
    ASSERT_EQ(std::memchr(rec.language, 0, 64), nullptr);
    if (std::string(rec.language, 64) == std::string("German") + std::string(58, ' ') &&
        std::string(rec.country, 7) == "Germany") {
      ++germany;
      EXPECT_EQ(rec.ansi_codepage, 1252);
      EXPECT_EQ(rec.oem_codepage, 850);
    }
  }
  EXPECT_EQ(germany, 1);
  std::free(locs.base);
}

TEST_F(Nls, FormatsInTheCurrentLocale) {
  struct Case {
    const char* language;
    const char* country;
    const char* number;
    const char* currency;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {"English", "United States", "1,234.57", "$1,234.57", "1/1/1970", "12:00:00 AM"},
      {"German", "Germany", "1.234,57", "1.234,57 \x80", "01.01.1970", "00:00:00"},
      {"French", "France", "1 234,57", "1 234,57 \x80", "01/01/1970", "00:00:00"},
      {"Japanese", "Japan", "1,234.57", "\\1,235", "1970/01/01", "0:00:00"},
  };
  const std::int32_t epoch = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(set_locale(c.language, c.country), 0);
    EXPECT_EQ(number("1234.567"), c.number);
    EXPECT_EQ(currency("1234.567   "), c.currency);
    EXPECT_EQ(date(&epoch), c.date);
    EXPECT_EQ(time_of(&epoch), c.time);
  }
}

TEST_F(Nls, FormattingFlagsAndFailures) {
  const std::int32_t cp_acp = 0x40000000, no_override = static_cast<std::int32_t>(0x80000000u), bad = 4;
  EXPECT_EQ(number("12", &cp_acp), "12.00");
  EXPECT_EQ(currency("12", &cp_acp), "<-1004>");
  EXPECT_EQ(currency("12", &no_override), "$12.00");
  EXPECT_EQ(number("12", &bad), "<-87>");
  EXPECT_EQ(number("twelve"), "<-87>");
  EXPECT_EQ(number(std::string(64, '1')), "<-87>");
  EXPECT_EQ(number(std::string(63, '1') + "   ", nullptr, 100).size(), 86u);  // 63 digits, 20 separators
  EXPECT_EQ(number("1234.5", nullptr, 8), "<-87>");  // exactly the text's length
  EXPECT_EQ(number("1234.5", nullptr, 9), "1,234.50");
  const std::int32_t moment = 86399 + 86400 * 59, long_date = 2, no_seconds = 2, negative = -1;
  EXPECT_EQ(date(&moment, &long_date), "Sunday, March 1, 1970");
  EXPECT_EQ(time_of(&moment, &no_seconds), "11:59 PM");
  EXPECT_EQ(date(&negative), "<-87>");
  const std::int32_t y2038 = 0x7FFFFFFF;
  EXPECT_EQ(date(&y2038), "1/19/2038");
  EXPECT_EQ(time_of(&y2038), "3:14:07 AM");
}

TEST_F(Nls, DatesTakeTheTimeValueAsUniversalTimeButOmittedMeansLocalNow) {
  auto r = run_in_child([] {
    testing_support::set_env("TZ", "Asia/Tokyo");
    tzset();
    const std::int32_t epoch = 0, hours_only = 1;
    std::printf("%s|%s|", date(&epoch).c_str(), time_of(&epoch).c_str());
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    char want_date[32];
    std::snprintf(want_date, sizeof want_date, "%d/%d/%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    int h = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::string want_time = std::to_string(h) + (local.tm_hour < 12 ? " AM" : " PM");
    std::printf("%d|%d", date(nullptr) == want_date, time_of(nullptr, &hours_only) == want_time);
  });
  EXPECT_EQ(r.out, "1/1/1970|12:00:00 AM|1|1");
}

TEST_F(Nls, EveryResultIsOneLocalesWholeTextWhileAnotherThreadSwitches) {
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0}, seen_en{0}, seen_de{0};
  // At least 400 switches, and on until the formatters have produced a few
  // hundred results however the threads are scheduled (10 s at most).
  std::thread switcher([&] {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; (i < 400 || seen_en + seen_de + wrong < 300) && std::chrono::steady_clock::now() < give_up;
         ++i) {
      set_locale(i % 2 ? "German" : "English", i % 2 ? "Germany" : "United States");
    }
    stop = true;
  });
  std::vector<std::thread> formatters;
  for (int t = 0; t < 3; ++t) {
    formatters.emplace_back([&] {
      const std::int32_t noon = 12 * 3600;
      while (!stop) {
        std::string c = currency("-1234.5");
        if (c == "-$1,234.50") ++seen_en;
        else if (c == "-1.234,50 \x80") ++seen_de;
        else ++wrong;
        std::string tm = time_of(&noon);
        if (tm != "12:00:00 PM" && tm != "12:00:00") ++wrong;
      }
    });
  }
  switcher.join();
  for (auto& f : formatters) f.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(seen_en + seen_de, 0);
}
