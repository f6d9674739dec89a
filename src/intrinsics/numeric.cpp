// Remainders, absolute values, differences, conversions between kinds, zero
// extensions, storage sizes and the Bessel functions.
#include <cmath>
#include <cstdint>

#include "dravport.h"
#include "frame/abi.h"
#include "frame/lib_err.h"
#include "intrinsics/conversions.h"
#include "platform/errors.h"
#include "platform/math.h"

using dravport::abi::present;

namespace {

constexpr long double kTwo52 = 4503599627370496.0L;

void require(const void* p) {
  if (!present(p)) dravport::lib_err(dravport::kErrBadAddress);
}

}  // namespace

// ---- remainders, absolute values, differences ------------------------------

// a - p * trunc(a / p). A quotient beyond 2^52 in magnitude, or one that is not
// a number (a zero divisor included), ends the process with error 1003.
DRAVPORT_ENTRY dravport::abi::real4_result AMOD(const float* a, const float* p) {
  const long double la = *a, lp = *p;
  const double q = static_cast<double>(la / lp);
  long double t;
  if (q > 0.0) {
    if (q > kTwo52) dravport::lib_err(dravport::kErrRange);
    t = std::floor(q);
  } else if (q == 0.0) {
    t = 0.0L;
  } else {
    if (std::isnan(q) || q < -kTwo52) dravport::lib_err(dravport::kErrRange);
    t = std::ceil(q);
  }
  return static_cast<float>(la - t * lp);
}

// a - p * trunc(a / p); 0.0 when the truncated quotient lies beyond the
// INTEGER*4 range (a zero divisor with a non-zero dividend included).
DRAVPORT_ENTRY dravport::abi::real8_result DMOD(const double* a, const double* p) {
  const long double la = *a, lp = *p;
  const long double q = la / lp;
  const long double t = q >= 0 ? std::floor(q) : std::ceil(q);
  if (std::fabs(t) > 2147483647.0L) return 0.0;
  return static_cast<double>(la - t * lp);
}

// The remainder with the sign of the dividend. A zero divisor has no
// remainder: the result is 0 and errno is 33 (EDOM), without a division.
DRAVPORT_ENTRY std::int16_t IMOD(const std::int16_t* a, const std::int16_t* p) {
  if (*p == 0) {
    plat::set_errno(plat::kEDOM);
    return 0;
  }
  return static_cast<std::int16_t>(static_cast<int>(*a) % static_cast<int>(*p));
}

// As a 32-bit value: 32768 for -32768.
DRAVPORT_ENTRY std::int32_t IABS(const std::int16_t* x) { return std::abs(static_cast<std::int32_t>(*x)); }

// -2147483648 stays -2147483648.
DRAVPORT_ENTRY std::int32_t JABS(const std::int32_t* x) {
  const std::uint32_t u = static_cast<std::uint32_t>(*x);
  return static_cast<std::int32_t>(*x < 0 ? 0u - u : u);
}

// a - b when positive, the subtraction wrapping in 32 bits; otherwise 0.
DRAVPORT_ENTRY std::int32_t JDIM(const std::int32_t* a, const std::int32_t* b) {
  const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(*a) - static_cast<std::uint32_t>(*b));
  return d > 0 ? d : 0;
}

DRAVPORT_ENTRY std::int32_t INMAX() { return INT32_MAX; }

// ---- conversions -------------------------------------------------------------

// Truncated towards zero. Out of the INTEGER*4 range: the nearest end of the
// range and errno 34 (ERANGE); NaN: 0 and errno 33 (EDOM).
DRAVPORT_ENTRY std::int32_t IFIX(const float* x) {
  using dravport::intrinsics::Fit;
  const auto r = dravport::intrinsics::truncate_to_int32(*x);
  if (r.fit == Fit::saturated) plat::set_errno(plat::kERANGE);
  if (r.fit == Fit::not_a_number) plat::set_errno(plat::kEDOM);
  return r.value;
}

DRAVPORT_ENTRY dravport::abi::real8_result DFLOAT(const float* x) {
  require(x);
  return *x;
}

DRAVPORT_ENTRY dravport::abi::real8_result DFLOATI(const std::int16_t* i) {
  require(i);
  return *i;
}

DRAVPORT_ENTRY dravport::abi::real8_result DFLOATJ(const std::int32_t* j) {
  require(j);
  return *j;
}

// ---- zero and sign extensions ---------------------------------------------------

DRAVPORT_ENTRY std::int32_t portlib_f_1zext(const std::int8_t* b) { return static_cast<std::uint8_t>(*b); }

DRAVPORT_ENTRY std::int32_t portlib_f_2zext(const std::int16_t* h) { return static_cast<std::uint16_t>(*h); }

DRAVPORT_ENTRY std::int32_t LONG(const std::int16_t* h) { return *h; }

DRAVPORT_ENTRY std::int32_t INTC(const std::int32_t* w) { return *w; }

// The word holds an address: pointer-sized here.
DRAVPORT_ENTRY std::intptr_t _getbufptr(const std::intptr_t* w) { return *w; }

// ---- storage sizes ---------------------------------------------------------------

DRAVPORT_ENTRY std::int32_t my_f_isizeof() { return 4; }
DRAVPORT_ENTRY std::int32_t my_f_cisizeof() { return 8; }
DRAVPORT_ENTRY std::int32_t my_f_lisizeof() { return 10; }
DRAVPORT_ENTRY std::int32_t my_f_qisizeof() { return 16; }
DRAVPORT_ENTRY std::int32_t my_f_clisizeof() { return 20; }
DRAVPORT_ENTRY std::int32_t my_f_cqisizeof() { return 32; }

// ---- Bessel functions --------------------------------------------------------------

DRAVPORT_ENTRY dravport::abi::real4_result BESJ0(const float* x) { return static_cast<float>(plat::_j0(*x)); }
DRAVPORT_ENTRY dravport::abi::real4_result BESJ1(const float* x) { return static_cast<float>(plat::_j1(*x)); }
DRAVPORT_ENTRY dravport::abi::real4_result BESJN(const std::int32_t* n, const float* x) { return static_cast<float>(plat::_jn(*n, *x)); }
DRAVPORT_ENTRY dravport::abi::real4_result BESY0(const float* x) { return static_cast<float>(plat::_y0(*x)); }
DRAVPORT_ENTRY dravport::abi::real4_result BESY1(const float* x) { return static_cast<float>(plat::_y1(*x)); }
DRAVPORT_ENTRY dravport::abi::real4_result BESYN(const std::int32_t* n, const float* x) { return static_cast<float>(plat::_yn(*n, *x)); }

DRAVPORT_ENTRY dravport::abi::real8_result DBESJ0(const double* x) { return plat::_j0(*x); }
DRAVPORT_ENTRY dravport::abi::real8_result DBESJ1(const double* x) { return plat::_j1(*x); }
DRAVPORT_ENTRY dravport::abi::real8_result DBESJN(const std::int32_t* n, const double* x) { return plat::_jn(*n, *x); }
DRAVPORT_ENTRY dravport::abi::real8_result DBESY0(const double* x) { return plat::_y0(*x); }
DRAVPORT_ENTRY dravport::abi::real8_result DBESY1(const double* x) { return plat::_y1(*x); }
DRAVPORT_ENTRY dravport::abi::real8_result DBESYN(const std::int32_t* n, const double* x) { return plat::_yn(*n, *x); }
