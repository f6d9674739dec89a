// The two random-number sources: the library's own multiplicative
// congruential generator (x <- 16807 x mod 2^31-1), and the C run-time's
// rand/srand with the seed the lower-case seeding routines last gave it.
#include <chrono>
#include <cstdint>

#include "dravport.h"
#include "frame/abi.h"
#include "frame/lib_err.h"
#include "intrinsics/conversions.h"
#include "platform/crand.h"
#include "platform/errors.h"

namespace {

constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1

// Process-wide and unguarded: concurrent callers share one sequence.
struct Generator {
  std::int32_t current = 1;
  std::int32_t start = 1;
};
Generator generator;

// The last seed the lower-case seeding routines handed to srand.
std::int32_t recorded_crt_seed = 1;

// One step of the generator, without 64-bit arithmetic (Schrage's
// decomposition of 16807 x mod 2^31-1).
std::int32_t step(std::int32_t x) {
  const std::int32_t hi = x / 127773;
  const std::int32_t lo = x - hi * 127773;
  std::int32_t t = 16807 * lo - 2836 * hi;
  if (t <= 0) t += kModulus;
  return t;
}

// Seconds XOR milliseconds of the wall clock.
std::int64_t clock_seed() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return (ms / 1000) ^ (ms % 1000);
}

// Seeds the generator with |v| (the clock for 0), brought into
// 1..2147483646: values from 2^31-1 up become (x mod 2^31-2) + 1. Worked in
// 64 bits, so that -2147483648 is a seed like any other (it gives 3).
void seed_generator(std::int32_t v) {
  std::int64_t x = v < 0 ? -static_cast<std::int64_t>(v) : v;
  if (x == 0) x = clock_seed();
  if (x >= kModulus) x = x % (kModulus - 1) + 1;
  if (x == 0) x = 1;
  generator.current = generator.start = static_cast<std::int32_t>(x);
}

// The flag of RAND, DRAND and IRAND: missing ends the process (1001),
// negative too (1007); above 1 seeds, 1 restarts the sequence of the last
// seed, 0 continues. Then one step; returns the new current value.
std::int32_t next_value(const std::int32_t* flag) {
  if (!dravport::abi::present(flag)) {
    plat::set_errno(plat::kEFAULT);
    dravport::lib_err(dravport::kErrBadAddress);
  }
  const std::int32_t f = *flag;
  if (f < 0) dravport::lib_err(dravport::kErrInvalidValue);
  if (f > 1) seed_generator(f);
  if (f == 1) generator.current = generator.start;
  generator.current = step(generator.current);
  return generator.current;
}

// The current value times 2^-31, rounded once to REAL*4 (so that values from
// 2147483584 up give 1.0).
float scaled_single(std::int32_t v) { return static_cast<float>(v * 4.656612873077393e-10); }

double scaled_double(std::int32_t v) { return v * (1.0 / 2147483647.0); }

// Records a seed of the C run-time generator and hands it to srand.
void seed_crt(std::int32_t v) {
  recorded_crt_seed = v;
  plat::srand(static_cast<unsigned int>(v));
}

// The integer part of a real seed, truncated towards zero; beyond the
// INTEGER*4 range the nearest end of it, NaN 0.
void seed_crt_from_real(double x) { seed_crt(dravport::intrinsics::truncate_to_int32(x).value); }

}  // namespace

// ---- the library generator ------------------------------------------------------

DRAVPORT_ENTRY dravport::abi::real4_result RAND(const std::int32_t* flag) { return scaled_single(next_value(flag)); }
DRAVPORT_ENTRY dravport::abi::real4_result f_rand(const std::int32_t* flag) { return scaled_single(next_value(flag)); }

DRAVPORT_ENTRY dravport::abi::real8_result DRAND(const std::int32_t* flag) { return scaled_double(next_value(flag)); }
DRAVPORT_ENTRY dravport::abi::real8_result DRANDM(const std::int32_t* flag) { return DRAND(flag); }

DRAVPORT_ENTRY std::int32_t IRAND(const std::int32_t* flag) { return next_value(flag); }
DRAVPORT_ENTRY std::int32_t IRANDM(const std::int32_t* flag) { return IRAND(flag); }

DRAVPORT_ENTRY void SEED(const std::int32_t* v) { seed_generator(*v); }
DRAVPORT_ENTRY void IRANSET(const std::int32_t* v) { seed_generator(*v); }
DRAVPORT_ENTRY void RANSET(const std::int32_t* v) { seed_generator(*v); }

DRAVPORT_ENTRY std::int32_t IRANGET() { return generator.current; }
DRAVPORT_ENTRY std::int32_t RANGET() { return generator.current; }

// ---- the C run-time generator -----------------------------------------------------

// Seeds the C run-time generator with the library generator's current value
// (which does not move) and stores its first value.
DRAVPORT_ENTRY void RANDOM(float* r) {
  plat::srand(static_cast<unsigned int>(generator.current));
  *r = static_cast<float>(plat::rand());
}

DRAVPORT_ENTRY dravport::abi::real4_result RANF() { return static_cast<float>(plat::rand()); }

DRAVPORT_ENTRY void seed(const std::int32_t* v) { seed_crt(*v); }
DRAVPORT_ENTRY void ranset(const float* v) { seed_crt_from_real(*v); }
DRAVPORT_ENTRY void dranset(const double* v) { seed_crt_from_real(*v); }
DRAVPORT_ENTRY void lranset(const long double* v) { seed_crt_from_real(static_cast<double>(*v)); }

DRAVPORT_ENTRY std::int32_t iranget() { return recorded_crt_seed; }
DRAVPORT_ENTRY void ranget(std::int32_t* v) { *v = recorded_crt_seed; }
