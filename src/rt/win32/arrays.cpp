// Array descriptors of the Fortran run-time on 32-bit Windows: the address
// of the first element at offset 4, the element length at 12, the created
// byte at 20, the not-contiguous flag at 21, and the lower bound, upper
// bound and stride at 24, 28 and 32.
#include <cstdlib>

#include "rt/rt.h"

namespace rt {

static_assert(sizeof(dravport_array) == 36);
static_assert(offsetof(dravport_array, base) == 4);
static_assert(offsetof(dravport_array, element_length) == 12);
static_assert(offsetof(dravport_array, created) == 20);
static_assert(offsetof(dravport_array, scattered) == 21);
static_assert(offsetof(dravport_array, lower) == 24);
static_assert(offsetof(dravport_array, upper) == 28);
static_assert(offsetof(dravport_array, stride) == 32);

ArrayShape shape_of(const dravport_array& d) {
  bool contiguous = d.scattered == 0 && d.stride == 1;
  return {d.base, d.lower, d.upper, static_cast<std::size_t>(d.element_length), contiguous};
}

void describe_result(dravport_array* d, std::size_t element_length, std::size_t count, std::int8_t) {
  d->created = 1;
  d->lower = 1;
  d->upper = static_cast<std::int32_t>(count);
  d->element_length = static_cast<std::int32_t>(element_length);
}

int f90_CreateArrayM(dravport_array* d) {
  std::int64_t count = std::int64_t{d->upper} - d->lower + 1;
  if (count < 0) count = 0;
  std::size_t bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(d->element_length);
  d->base = std::calloc(1, bytes ? bytes : 1);
  d->scattered = 0;
  d->stride = 1;
  return d->base ? 0 : 1;
}

}  // namespace rt
