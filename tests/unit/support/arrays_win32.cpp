// The Fortran run-time's descriptor on 32-bit Windows.
#include "support/arrays.h"

namespace testing_support {

dravport_array int16_array(void* base, std::ptrdiff_t n, std::ptrdiff_t stride) {
  dravport_array a{};
  a.base = base;
  a.element_length = 2;
  a.stride = static_cast<std::int32_t>(stride);
  a.scattered = stride != 1;
  a.lower = 1;
  a.upper = static_cast<std::int32_t>(n);
  return a;
}

void mark_scattered(dravport_array& a) { a.scattered = 1; }

}  // namespace testing_support
