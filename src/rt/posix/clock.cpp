/*
 * Seconds on the monotonic clock as a double, for measuring intervals.
 */
#include <ctime>

#include "rt/rt.h"

namespace rt {

double dclock() {
  timespec ts{};
  // If the call fails, ts stays zeroed and the result is 0.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace rt
