// The platform layer's user locale on Linux: from the locale variables of
// the environment (LC_ALL, LC_MESSAGES, LANG), which Windows does not read;
// the code pages of the process and the console follow it, or the
// character set of the locale of character types (LC_ALL, LC_CTYPE, LANG)
// when that is UTF-8 or Latin-1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "nls_test_env.h"
#include "platform/codepage.h"
#include "platform/locale.h"
#include "support/child.h"
#include "support/system.h"

using namespace plat;
using testing_support::run_in_child;

namespace {

const bool kUserLocale = nls_test::use_english_user_locale();

constexpr LCID kEnUS = 0x0409, kDeDE = 0x0407, kFrFR = 0x040C, kJaJP = 0x0411;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) testing_support::set_env(name, value);
    else testing_support::unset_env(name);
  }
  ~ScopedEnv() {
    if (had_) testing_support::set_env(name_.c_str(), old_.c_str());
    else testing_support::unset_env(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace

TEST(UserLocale, ComesFromTheLocaleVariablesInOrder) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    LCID want;
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", kDeDE}, {nullptr, nullptr, "fr_FR@euro", kFrFR},
      {nullptr, nullptr, "ja_JP", kJaJP},       {nullptr, nullptr, "C", kEnUS},
      {nullptr, nullptr, "POSIX", kEnUS},       {nullptr, nullptr, nullptr, kEnUS},
      {nullptr, nullptr, "de", kDeDE},          {nullptr, nullptr, "xx_YY.UTF-8", kEnUS},
      {"ja_JP.UTF-8", "fr_FR", "de_DE", kJaJP}, {"", "fr_FR", "de_DE", kFrFR},
      {nullptr, "", "de_DE", kDeDE},
  };
  for (const Case& c : cases) {
    ScopedEnv a("LC_ALL", c.lc_all), m("LC_MESSAGES", c.lc_messages), l("LANG", c.lang);
    EXPECT_EQ(GetUserDefaultLCID(), c.want) << (c.lang ? c.lang : "(no LANG)");
  }
}

TEST(CodePages, ProcessAndConsoleCodePagesFollowTheUserLocale) {
  // Without a character set in the locale's name, the language's defaults.
  struct Case {
    const char* lang;
    std::uint32_t acp, console;
  };
  for (const Case& c : {Case{"C", 1252, 437}, Case{"de_DE", 1252, 850}, Case{"ja_JP", 932, 932},
                        Case{"ru_RU", 1251, 866}, Case{"hi_IN", 1252, 850}, Case{"ja_JP.eucJP", 932, 932},
                        Case{"de_DE.ISO-8859-15@euro", 1252, 850}}) {
    auto r = run_in_child([&] {
      testing_support::set_env("LANG", c.lang);
      std::printf("%u %u %u", GetACP(), GetConsoleCP(), GetConsoleOutputCP());
    });
    EXPECT_EQ(r.out, std::to_string(c.acp) + " " + std::to_string(c.console) + " " + std::to_string(c.console))
        << c.lang;
  }
}

TEST(CodePages, AreTheLocalesCharacterSetWhenItIsUtf8OrLatin1) {
  struct Case {
    const char *lc_all, *lc_ctype, *lang;
    std::uint32_t cp;  // every code page of the process: ANSI, OEM, console input and output
  };
  const Case cases[] = {
      {nullptr, nullptr, "C.UTF-8", 65001},
      {nullptr, nullptr, "en_US.UTF-8", 65001},
      {nullptr, nullptr, "de_DE.utf8", 65001},
      {nullptr, nullptr, "ja_JP.UTF-8", 65001},
      {nullptr, nullptr, "fr_FR.Utf-8@euro", 65001},
      {nullptr, nullptr, "en_US.ISO-8859-1", 28591},
      {nullptr, nullptr, "de_DE.iso88591", 28591},
      {nullptr, nullptr, "fr_FR.ISO_8859-1@euro", 28591},
      {nullptr, "C.UTF-8", "en_US.ISO-8859-1", 65001},  // LC_CTYPE before LANG
      {"en_US.ISO-8859-1", "C.UTF-8", "C.UTF-8", 28591},  // LC_ALL before both
      {"", "", "C.UTF-8", 65001},                          // empty is not set
      {"C", nullptr, "C.UTF-8", 437},                      // the C locale: today's code pages
      {nullptr, "POSIX", "en_US.UTF-8", 437},
  };
  for (const Case& c : cases) {
    auto r = run_in_child([&] {
      ScopedEnv a("LC_ALL", c.lc_all), t("LC_CTYPE", c.lc_ctype), l("LANG", c.lang);
      std::printf("%u %u %u %u", GetACP(), GetOEMCP(), GetConsoleCP(), GetConsoleOutputCP());
    });
    std::string cp = std::to_string(c.cp);
    std::string acp = c.cp == 437 ? "1252" : cp;  // the C locale's ANSI code page is English's
    EXPECT_EQ(r.out, acp + " " + cp + " " + cp + " " + cp)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " " << c.lang;
  }
}
