// Shared by the unit tests.
#pragma once

#include <cstdint>
#include <string>

#include "dravport.h"

namespace units_test {

// TTYNAM of a unit into a variable of len bytes, filled with '#' beforehand.
inline std::string ttynam(std::int32_t unit, std::size_t len) {
  std::string name(len, '#');
  TTYNAM(name.data(), &unit, len);
  return name;
}

}  // namespace units_test
