// The national-language routines where Linux takes the user's locale and
// the local zone from the environment (LANG, TZ), which Windows does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "dravport.h"
#include "nls_test_env.h"
#include "support/child.h"
#include "support/system.h"

using nls_test::Current;
using nls_test::current;
using nls_test::date;
using nls_test::time_of;
using testing_support::run_in_child;

namespace {

const bool kUserLocale = nls_test::start_in_user_locale();

}  // namespace

TEST(NlsFromTheEnvironment, StartsWithTheUsersLocale) {
  // The code page is the process's: the locale's character set when that
  // is UTF-8, else the language's default.
  for (const char* lang : {"de_DE.UTF-8", "de_DE"}) {
    auto r = run_in_child([&] {
      testing_support::set_env("LANG", lang);
      _I_NLS_INITIALIZE();
      Current c = current();
      const std::int32_t windows = NLS_CODEPAGE_WINDOWS, console = NLS_CODEPAGE_CONSOLE;
      std::printf("%s/%s/%d %d %d", c.language.c_str(), c.country.c_str(), c.codepage,
                  NLSGETENVIRONMENTCODEPAGE(&windows), NLSGETENVIRONMENTCODEPAGE(&console));
    });
    EXPECT_EQ(r.out, lang == std::string("de_DE") ? "German/Germany/1252 1252 850"
                                                  : "German/Germany/65001 65001 65001")
        << lang;
  }
}

TEST(NlsFromTheEnvironment, DatesTakeTheTimeValueAsUniversalTimeButOmittedMeansLocalNowInTheZoneOfTz) {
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
