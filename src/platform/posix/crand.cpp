/*
 * A per-thread linear congruential generator: srand sets the state, and rand advances it.
 */
#include "platform/crand.h"

#include <cstdint>

namespace plat {

namespace {

thread_local std::uint32_t holdrand = 1;

}  // namespace

void srand(unsigned int seed) { holdrand = seed; }

int rand() {
  holdrand = holdrand * 214013u + 2531011u;
  // The state wraps modulo 2^32, and bits 16 to 30 give a result from 0 to 32767.
  return static_cast<int>((holdrand >> 16) & 0x7fffu);
}

}  // namespace plat
