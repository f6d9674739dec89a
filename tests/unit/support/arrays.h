// Array descriptors of the kind the Fortran run-time passes, for tests that
// call the multibyte conversions from C++.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dravport.h"

namespace testing_support {

// A rank-1 INTEGER*2 array of n elements from base, bounds 1..n, every
// stride-th element of the storage.
dravport_array int16_array(void* base, std::ptrdiff_t n, std::ptrdiff_t stride = 1);

// Marks the array as not one contiguous run although its stride is 1, as
// the run-time describes a component of a record array.
void mark_scattered(dravport_array& a);

}  // namespace testing_support
