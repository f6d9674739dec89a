// gfortran's rank-1 descriptor.
#include "support/arrays.h"

namespace testing_support {

dravport_array int16_array(void* base, std::ptrdiff_t n, std::ptrdiff_t stride) {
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

// Every other INTEGER*2 of a record array: twice the element length apart.
void mark_scattered(dravport_array& a) { a.span = 2 * static_cast<std::ptrdiff_t>(a.element_length); }

}  // namespace testing_support
