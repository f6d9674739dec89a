/*
 * Returns the performance counter's reading divided by its ticks per second, giving seconds.
 */
#include "platform/win32/api.h"
#include "rt/rt.h"

namespace rt {

double dclock() {
  std::int64_t count = 0, frequency = 0;
  // A missing or non-positive frequency returns 0.0 instead of dividing by it.
  if (!plat::w32::QueryPerformanceFrequency(&frequency) || frequency <= 0) return 0.0;
  plat::w32::QueryPerformanceCounter(&count);
  return static_cast<double>(count) / static_cast<double>(frequency);
}

}  // namespace rt
