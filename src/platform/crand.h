// The C run-time's pseudo-random generator (rand/srand). Programs rely on
// its exact sequence: each call of rand advances a 32-bit state s to
// s * 214013 + 2531011 (mod 2^32) and returns bits 16..30 of the new state,
// a value 0..32767. The state is per thread, 1 in every new thread until
// srand sets it, as in the multithreaded C run-time.
#pragma once

namespace plat {

inline constexpr int kRandMax = 32767;

void srand(unsigned int seed);
int rand();

}  // namespace plat
