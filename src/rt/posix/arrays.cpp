// Array descriptors of gfortran: the rank-1 descriptor of an assumed-shape
// argument and of an allocatable result.
#include <cstdlib>

#include "rt/rt.h"

namespace rt {

ArrayShape shape_of(const dravport_array& d) {
  // One contiguous run: stride 1, and elements one element length apart (a
  // section of a record array's component has a larger span).
  bool contiguous = d.stride == 1 && (d.span == 0 || static_cast<std::size_t>(d.span) == d.element_length);
  return {d.base, d.lower, d.upper, d.element_length, contiguous};
}

void describe_result(dravport_array* d, std::size_t element_length, std::size_t count, std::int8_t type) {
  d->element_length = element_length;
  d->lower = 1;
  d->upper = static_cast<std::ptrdiff_t>(count);
  d->type = type;
}

int f90_CreateArrayM(dravport_array* d) {
  std::ptrdiff_t count = d->upper - d->lower + 1;
  if (count < 0) count = 0;
  std::size_t bytes = static_cast<std::size_t>(count) * d->element_length;
  d->base = std::calloc(1, bytes ? bytes : 1);
  d->version = 0;
  d->rank = 1;
  d->attribute = 0;
  d->span = static_cast<std::ptrdiff_t>(d->element_length);
  d->stride = 1;
  d->offset = -d->lower;
  return d->base ? 0 : 1;
}

}  // namespace rt
