// What several time routines share: the current local time, broken down.
#pragma once

#include <ctime>

#include "platform/time.h"

namespace dravport::time {

// The C run-time's localtime of the current time; false when it cannot
// convert it (a clock before 1970).
inline bool local_now(std::tm& out) {
  plat::time_t now = plat::time(nullptr);
  const std::tm* tm = plat::localtime(&now);
  if (tm == nullptr) return false;
  out = *tm;
  return true;
}

}  // namespace dravport::time
