// Conversions of real values to INTEGER*4 that no value can make fault:
// shared by the conversion routines and the seeding of the C run-time
// generator.
#pragma once

#include <cmath>
#include <cstdint>

namespace dravport::intrinsics {

enum class Fit { exact_part, saturated, not_a_number };

struct Truncated {
  std::int32_t value;
  Fit fit;
};

// The integer part of x, truncated towards zero. Magnitudes beyond the
// INTEGER*4 range give the nearest end of it (2147483647 or -2147483648),
// NaN gives 0. The value is compared before it is converted, so the
// processor's invalid-operation exception is never raised.
inline Truncated truncate_to_int32(double x) {
  if (std::isnan(x)) return {0, Fit::not_a_number};
  if (x >= 2147483648.0) return {INT32_MAX, Fit::saturated};
  if (x <= -2147483649.0) return {INT32_MIN, Fit::saturated};
  return {static_cast<std::int32_t>(x), Fit::exact_part};
}

}  // namespace dravport::intrinsics
