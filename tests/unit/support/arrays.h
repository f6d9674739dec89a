// Array descriptors of the kind the Fortran run-time passes, for tests that
// call the multibyte conversions from C++.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dravport.h"

namespace testing_support {

// A rank-1 INTEGER*2 array of n elements from base, bounds 1..n, every
// stride-th element of the storage.
inline dravport_array int16_array(void* base, std::ptrdiff_t n, std::ptrdiff_t stride = 1) {
  dravport_array a{};
  a.base = base;
  a.element_length = 2;
  a.rank = 1;
  a.type = 1;
  a.span = 2;
  a.stride = stride;
  a.lower = 1;
  a.upper = n;
  a.offset = -stride;
  return a;
}

}  // namespace testing_support
