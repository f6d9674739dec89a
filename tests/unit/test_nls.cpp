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
#include "platform/locale.h"
#include "rt/rt.h"
#include "support/child.h"
#include "support/system.h"

using nls_test::current;
using nls_test::date;
using nls_test::failure;
using nls_test::formatted;
using nls_test::set_locale;
using nls_test::time_of;
using testing_support::run_in_child;

namespace {

// The user's locale is English (United States) where the environment sets
// it (Linux); the current locale starts there.
const bool kUserLocale = nls_test::start_in_user_locale();

std::string number(const std::string& in, const std::int32_t* flags = nullptr, std::size_t len = 40) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATNUMBER(o, in.data(), flags, l, in.size()); }, len);
}
std::string currency(const std::string& in, const std::int32_t* flags = nullptr) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATCURRENCY(o, in.data(), flags, l, in.size()); });
}
// Each test starts in English (United States), whatever the user's locale,
// and puts it back.
class Nls : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(set_locale("English", "United States"), NLS_SUCCESS); }
  void TearDown() override { ASSERT_EQ(set_locale("English", "United States"), NLS_SUCCESS); }
};

}  // namespace

TEST_F(Nls, StartsInTheUsersDefaultLocaleWithTheProcesssCodePage) {
  auto r = run_in_child([] {
    _I_NLS_INITIALIZE();
    const nls_test::Current c = current();
    char language[64] = "", country[64] = "";
    plat::GetLocaleInfoA(plat::GetUserDefaultLCID(), plat::LOCALE_SENGLANGUAGE, language, sizeof language);
    plat::GetLocaleInfoA(plat::GetUserDefaultLCID(), plat::LOCALE_SENGCOUNTRY, country, sizeof country);
    std::printf("%d %d %d", c.language == language, c.country == country,
                c.codepage == static_cast<std::int32_t>(plat::GetACP()));
  });
  EXPECT_EQ(r.out, "1 1 1");
}

TEST_F(Nls, SetLocaleMatchesNamePrefixesCaseSensitively) {
  ASSERT_EQ(set_locale("German"), NLS_SUCCESS);
  EXPECT_EQ(current().language, "German");
  ASSERT_EQ(set_locale("English"), NLS_SUCCESS);
  EXPECT_EQ(current().language, "English");
  ASSERT_EQ(set_locale("Fren", "Can"), NLS_SUCCESS);
  EXPECT_EQ(current().country, "Canada");
  // Wine lists the locales by name, not by identifier: there "United" first
  // meets English (United Arab Emirates), a locale without an ANSI code page.
  if (!testing_support::under_wine()) {
    ASSERT_EQ(set_locale("English", "United"), NLS_SUCCESS);
    EXPECT_EQ(current().country, "United States");
  }
  ASSERT_EQ(set_locale("English   ", "United Kingdom  "), NLS_SUCCESS);
  EXPECT_EQ(current().country, "United Kingdom");
  ASSERT_EQ(set_locale("Japanese", "   "), NLS_SUCCESS);  // a blank country is no country
  EXPECT_EQ(current().country, "Japan");
}

TEST_F(Nls, SetLocaleFailuresChangeNothing) {
  ASSERT_EQ(set_locale("French", "France"), NLS_SUCCESS);
  EXPECT_EQ(set_locale("english"), NLS_ERR_NO_LANGUAGE);
  EXPECT_EQ(set_locale("German", "Mars"), NLS_ERR_NO_COUNTRY);
  EXPECT_EQ(set_locale(std::string(70, 'E')), NLS_ERR_NO_LANGUAGE);  // longer than any name
  EXPECT_EQ(set_locale("German", std::string(70, 'G').c_str()), NLS_ERR_NO_COUNTRY);
  std::int32_t keep = -1;
  EXPECT_EQ(set_locale("Hindi", "India"), NLS_ERR_BAD_CODEPAGE);  // no ANSI code page
  EXPECT_EQ(current().country, "France");
  EXPECT_EQ(set_locale("Hindi", "India", &keep), NLS_SUCCESS);  // the code page left alone
  EXPECT_EQ(current().language, "Hindi");
  EXPECT_EQ(set_locale(""), NLS_SUCCESS);  // matches every locale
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
  ASSERT_EQ(set_locale("Japanese"), NLS_SUCCESS);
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
  ASSERT_EQ(set_locale("German", "Germany"), NLS_SUCCESS);
  std::int32_t type = 0x1002;
  std::string out(12, '#');
  EXPECT_EQ(NLSGETLOCALEINFO(&type, out.data(), out.size()), 7);
  EXPECT_EQ(out, "Germany     ");
  std::string exact(7, '#');
  EXPECT_EQ(NLSGETLOCALEINFO(&type, exact.data(), exact.size()), NLS_ERR_CALL_FAILED);  // no room for the zero
  EXPECT_EQ(exact.substr(0, 1), "#");
  type = 0x7777;
  EXPECT_EQ(NLSGETLOCALEINFO(&type, out.data(), out.size()), NLS_ERR_CALL_FAILED);
  type = 0x0E;  // decimal separator
  EXPECT_EQ(NLSGETLOCALEINFO(&type, out.data(), out.size()), 1);
  EXPECT_EQ(out, ",           ");
}

TEST_F(Nls, EnvironmentCodePages) {
  auto r = run_in_child([] {
    std::int32_t windows = NLS_CODEPAGE_WINDOWS, console = NLS_CODEPAGE_CONSOLE, locale = NLS_CODEPAGE_LOCALE;
    std::int32_t cp932 = 932, bad = 12345;
    std::printf("%d %d %d ", NLSGETENVIRONMENTCODEPAGE(&windows), NLSGETENVIRONMENTCODEPAGE(&console),
                NLSGETENVIRONMENTCODEPAGE(&locale));
    std::printf("%d ", NLSSETENVIRONMENTCODEPAGE(&cp932, &windows));
    std::printf("%d ", NLSSETENVIRONMENTCODEPAGE(&bad, &console));
    std::printf("%u ", plat::GetConsoleCP());
    std::printf("%d ", NLSSETENVIRONMENTCODEPAGE(&cp932, &console));
    std::printf("%u %u", plat::GetConsoleCP(), plat::GetConsoleOutputCP());
  });
  // The getter refuses the locale's selector and the setter the process's;
  // a code page that does not exist is refused and leaves the console's.
  const std::string expected = "1252 437 " + std::to_string(NLS_ERR_BAD_FLAG) + " " + std::to_string(NLS_ERR_BAD_FLAG) +
                               " " + std::to_string(NLS_ERR_BAD_CODEPAGE) + " 437 " + std::to_string(NLS_SUCCESS) +
                               " 932 932";
  EXPECT_EQ(r.out, expected);
}

TEST_F(Nls, EnumerationsCreateArraysThroughTheDescriptor) {
  dravport_array cps{};
  NLSENUMCODEPAGES(&cps);
  ASSERT_NE(cps.base, nullptr);
  EXPECT_EQ(cps.lower, 1);
  EXPECT_EQ(rt::shape_of(cps).element_length, 4u);
  EXPECT_TRUE(rt::shape_of(cps).contiguous);
  auto* pages = static_cast<std::int32_t*>(cps.base);
  std::vector<std::int32_t> list(pages, pages + cps.upper);
  // Wine lists the code pages out of order.
  if (!testing_support::under_wine()) EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  EXPECT_NE(std::find(list.begin(), list.end(), 932), list.end());
  std::free(cps.base);

  dravport_array locs{};
  NLSENUMLOCALES(&locs);
  ASSERT_NE(locs.base, nullptr);
  EXPECT_EQ(rt::shape_of(locs).element_length, 136u);
  EXPECT_TRUE(rt::shape_of(locs).contiguous);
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
  // What Wine's locale data gives otherwise: the French group separator
  // (a no-break space), the Japanese currency symbol (the full-width yen),
  // and short dates without leading zeros.
  enum : unsigned { kWineNumber = 1, kWineCurrency = 2, kWineDate = 4 };
  struct Case {
    const char* language;
    const char* country;
    const char* number;
    const char* currency;
    const char* date;
    const char* time;
    unsigned wine_differs;
  };
  const Case cases[] = {
      {"English", "United States", "1,234.57", "$1,234.57", "1/1/1970", "12:00:00 AM", 0},
      {"German", "Germany", "1.234,57", "1.234,57 \x80", "01.01.1970", "00:00:00", kWineDate},
      {"French", "France", "1 234,57", "1 234,57 \x80", "01/01/1970", "00:00:00", kWineNumber | kWineCurrency},
      {"Japanese", "Japan", "1,234.57", "\\1,235", "1970/01/01", "0:00:00", kWineCurrency | kWineDate},
  };
  const std::int32_t epoch = 0;
  for (const Case& c : cases) {
    const unsigned skip = testing_support::under_wine() ? c.wine_differs : 0;
    ASSERT_EQ(set_locale(c.language, c.country), NLS_SUCCESS);
    if (!(skip & kWineNumber)) EXPECT_EQ(number("1234.567"), c.number) << c.language;
    if (!(skip & kWineCurrency)) EXPECT_EQ(currency("1234.567   "), c.currency) << c.language;
    if (!(skip & kWineDate)) EXPECT_EQ(date(&epoch), c.date) << c.language;
    EXPECT_EQ(time_of(&epoch), c.time) << c.language;
  }
}

TEST_F(Nls, FormattingFlagsAndFailures) {
  const std::int32_t cp_acp = 0x40000000, no_override = static_cast<std::int32_t>(0x80000000u), bad = 4;
  EXPECT_EQ(number("12", &cp_acp), "12.00");
  EXPECT_EQ(currency("12", &cp_acp), failure(NLS_ERR_BAD_FLAG));
  EXPECT_EQ(currency("12", &no_override), "$12.00");
  // Wine's number formatting takes flags that Windows refuses, and places
  // one group separator at most.
  const bool wine = testing_support::under_wine();
  if (!wine) EXPECT_EQ(number("12", &bad), failure(NLS_ERR_CALL_FAILED));
  EXPECT_EQ(number("twelve"), failure(NLS_ERR_CALL_FAILED));
  EXPECT_EQ(number(std::string(64, '1')), failure(NLS_ERR_CALL_FAILED));
  // 63 digits, 20 separators, the decimals.
  EXPECT_EQ(number(std::string(63, '1') + "   ", nullptr, 100).size(), wine ? 63u + 1 + 3 : 86u);
  EXPECT_EQ(number("1234.5", nullptr, 8), failure(NLS_ERR_CALL_FAILED));  // exactly the text's length
  EXPECT_EQ(number("1234.5", nullptr, 9), "1,234.50");
  const std::int32_t moment = 86399 + 86400 * 59, long_date = 2, no_seconds = 2, negative = -1;
  EXPECT_EQ(date(&moment, &long_date), "Sunday, March 1, 1970");
  EXPECT_EQ(time_of(&moment, &no_seconds), "11:59 PM");
  EXPECT_EQ(date(&negative), failure(NLS_ERR_CALL_FAILED));
  const std::int32_t y2038 = 0x7FFFFFFF;
  EXPECT_EQ(date(&y2038), "1/19/2038");
  EXPECT_EQ(time_of(&y2038), "3:14:07 AM");
}

TEST_F(Nls, DatesTakeTheTimeValueAsUniversalTimeButOmittedMeansLocalNow) {
  const std::int32_t epoch = 0, hours_only = 1;
  EXPECT_EQ(date(&epoch), "1/1/1970");
  EXPECT_EQ(time_of(&epoch), "12:00:00 AM");
  // Omitted: the system's local date and time now.
  plat::SYSTEMTIME local{};
  plat::GetLocalTime(&local);
  const int h = local.wHour % 12 == 0 ? 12 : local.wHour % 12;
  EXPECT_EQ(date(nullptr), std::to_string(local.wMonth) + "/" + std::to_string(local.wDay) + "/" +
                               std::to_string(local.wYear));
  EXPECT_EQ(time_of(nullptr, &hours_only), std::to_string(h) + (local.wHour < 12 ? " AM" : " PM"));
}

TEST_F(Nls, EveryResultIsOneLocalesWholeTextWhileAnotherThreadSwitches) {
  // The two locales' texts, as each gives them alone. Wine's locale data
  // puts negative amounts of money in parentheses.
  const std::string en = currency("-1234.5");
  ASSERT_EQ(set_locale("German", "Germany"), NLS_SUCCESS);
  const std::string de = currency("-1234.5");
  if (!testing_support::under_wine()) {
    EXPECT_EQ(en, "-$1,234.50");
    EXPECT_EQ(de, "-1.234,50 \x80");
  }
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
        if (c == en) ++seen_en;
        else if (c == de) ++seen_de;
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
