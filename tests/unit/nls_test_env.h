// The locale tests run with English (United States) as the user's locale,
// whatever the machine's: include this once in each such test file.
#pragma once

#include <cstdlib>

namespace nls_test {

inline bool use_english_user_locale() {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "C", 1);
  return true;
}

}  // namespace nls_test
