// The locale tests run with English (United States) as the user's locale,
// whatever the machine's: include this once in each such test file.
#pragma once

#include "support/system.h"

namespace nls_test {

inline bool use_english_user_locale() {
  testing_support::unset_env("LC_ALL");
  testing_support::unset_env("LC_MESSAGES");
  testing_support::set_env("LANG", "C");
  return true;
}

}  // namespace nls_test
