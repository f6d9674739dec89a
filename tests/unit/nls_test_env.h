// The locale tests run with English (United States) as the user's locale,
// and its code pages (1252, 437), whatever the machine's, where the
// environment sets them (on Linux; on Windows they are the system's):
// include this once in each such test file.
// Also the NLS routines' calls as the tests make them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "dravport.h"
#include "support/system.h"

namespace nls_test {

inline bool use_english_user_locale() {
  testing_support::unset_env("LC_ALL");
  testing_support::unset_env("LC_CTYPE");
  testing_support::unset_env("LC_MESSAGES");
  testing_support::set_env("LANG", "C");
  return true;
}

// Sets the user's locale as above and starts the NLS routines there.
inline bool start_in_user_locale() {
  use_english_user_locale();
  _I_NLS_INITIALIZE();
  return true;
}

// NLSSETLOCALE with C++ strings.
inline std::int32_t set_locale(const std::string& language, const char* country = nullptr,
                               const std::int32_t* codepage = nullptr) {
  return NLSSETLOCALE(language.data(), country, codepage, language.size(), country ? std::strlen(country) : 0);
}

// NLSGETLOCALE's three answers, the names without their blanks.
struct Current {
  std::string language, country;
  std::int32_t codepage;
};

inline Current current() {
  Current c{std::string(64, '#'), std::string(64, '#'), -1};
  NLSGETLOCALE(c.language.data(), c.country.data(), &c.codepage, 64, 64);
  c.language.erase(c.language.find_last_not_of(' ') + 1);
  c.country.erase(c.country.find_last_not_of(' ') + 1);
  return c;
}

// How formatted shows a failing routine's status: "<n>".
inline std::string failure(std::int32_t status) { return "<" + std::to_string(status) + ">"; }

// A formatting routine's result and output ("<n>" for a status).
template <typename Call>
std::string formatted(Call call, std::size_t len = 40) {
  std::string out(len, '#');
  std::int32_t n = call(out.data(), len);
  if (n < 0) return failure(n);
  EXPECT_EQ(out.find_first_not_of(' ', static_cast<std::size_t>(n)), std::string::npos) << out;
  return out.substr(0, static_cast<std::size_t>(n));
}

inline std::string date(const std::int32_t* t, const std::int32_t* flags = nullptr) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATDATE(o, t, flags, l); });
}
inline std::string time_of(const std::int32_t* t, const std::int32_t* flags = nullptr) {
  return formatted([&](char* o, std::size_t l) { return NLSFORMATTIME(o, t, flags, l); });
}

}  // namespace nls_test
