// Complements, masked merge, shifts with defined out-of-range counts,
// double-word shifts and bit counts.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "dravport.h"
#include "frame/abi.h"
#include "frame/lib_err.h"

using dravport::abi::present;

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// A left or right shift whose count must lie in 0..31; any other count
// gives 0, for both directions and whatever the sign of x.
std::int32_t shift_left(std::int32_t x, std::int32_t n) {
  return (n < 0 || n > 31) ? 0 : static_cast<std::int32_t>(static_cast<u32>(x) << n);
}
std::int32_t shift_right_logical(std::int32_t x, std::int32_t n) {
  return (n < 0 || n > 31) ? 0 : static_cast<std::int32_t>(static_cast<u32>(x) >> n);
}
std::int32_t shift_right_arithmetic(std::int32_t x, std::int32_t n) {
  return (n < 0 || n > 31) ? 0 : (x >> n);
}

// The two halves a:b of a 128-bit value (a the upper), shifted left (the
// upper 64 bits are the result) or right (the lower 64 bits).
std::int64_t double_shift_left(std::int64_t a, std::int64_t b, std::int32_t n) {
  if (n < 0 || n > 64) return 0;
  if (n == 0) return a;
  if (n == 64) return b;
  return static_cast<std::int64_t>((static_cast<u64>(a) << n) | (static_cast<u64>(b) >> (64 - n)));
}
std::int64_t double_shift_right(std::int64_t a, std::int64_t b, std::int32_t n) {
  if (n < 0 || n > 64) return 0;
  if (n == 0) return b;
  if (n == 64) return a;
  return static_cast<std::int64_t>((static_cast<u64>(a) << (64 - n)) | (static_cast<u64>(b) >> n));
}

// COMPL and F_OCOMPL report a missing argument and go on.
bool complement_argument_present(const std::int32_t* x) {
  if (present(x)) return true;
  std::fprintf(stderr, "Error compl : null parameter\n");
  return false;
}

// SHIFTL and RSHIFT end the process on a missing argument.
void require(const void* a, const void* b) {
  if (!present(a) || !present(b)) dravport::lib_err(dravport::kErrBadAddress);
}

}  // namespace

DRAVPORT_ENTRY std::int32_t COMPL(const std::int32_t* x) {
  return complement_argument_present(x) ? ~*x : -1;
}

DRAVPORT_ENTRY std::int32_t F_OCOMPL(const std::int32_t* x) {
  return complement_argument_present(x) ? (*x == 0 ? 1 : 0) : -1;
}

DRAVPORT_ENTRY std::int32_t NOT(const std::int32_t* x) { return ~*x; }

DRAVPORT_ENTRY std::int16_t INOT(const std::int16_t* x) { return static_cast<std::int16_t>(~*x); }

DRAVPORT_ENTRY std::int32_t CSMG(const std::int32_t* a, const std::int32_t* b, const std::int32_t* mask) {
  return (*a & *mask) | (*b & ~*mask);
}

DRAVPORT_ENTRY std::int32_t ISHFT(const std::int32_t* x, const std::int32_t* n) {
  return static_cast<std::int32_t>(static_cast<u32>(*x) << (*n & 31));
}

DRAVPORT_ENTRY std::int16_t IISHFT(const std::int16_t* x, const std::int16_t* n) {
  u32 wide = static_cast<u32>(static_cast<std::uint16_t>(*x)) << (*n & 31);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(wide));
}

DRAVPORT_ENTRY std::int32_t LSHIFT(const std::int32_t* x, const std::int32_t* n) { return shift_left(*x, *n); }

DRAVPORT_ENTRY std::int32_t SHIFTL(const std::int32_t* x, const std::int32_t* n) {
  require(x, n);
  return shift_left(*x, *n);
}

DRAVPORT_ENTRY std::int32_t SHIFTR(const std::int32_t* x, const std::int32_t* n) {
  return shift_right_logical(*x, *n);
}

DRAVPORT_ENTRY std::int32_t RSHIFT(const std::int32_t* x, const std::int32_t* n) {
  require(x, n);
  return shift_right_arithmetic(*x, *n);
}

DRAVPORT_ENTRY std::int64_t DSHIFTL(const std::int64_t* a, const std::int64_t* b, const std::int32_t* n) {
  return double_shift_left(*a, *b, *n);
}

DRAVPORT_ENTRY std::int64_t DSHIFTR(const std::int64_t* a, const std::int64_t* b, const std::int32_t* n) {
  return double_shift_right(*a, *b, *n);
}

DRAVPORT_ENTRY std::int64_t _dshiftl(std::int64_t a, std::int64_t b, std::int32_t n) {
  return double_shift_left(a, b, n);
}

DRAVPORT_ENTRY std::int64_t _dshiftr(std::int64_t a, std::int64_t b, std::int32_t n) {
  return double_shift_right(a, b, n);
}

// The counts take a fixed number of steps whatever the value: the
// processor's own instructions where it has them, otherwise a fixed
// sequence of folds; never a loop over single bits.
DRAVPORT_ENTRY std::int32_t LEADZ(const std::int32_t* x) { return std::countl_zero(static_cast<u32>(*x)); }

DRAVPORT_ENTRY std::int32_t POPCNT(const std::int32_t* x) { return std::popcount(static_cast<u32>(*x)); }

DRAVPORT_ENTRY std::int32_t POPPAR(const std::int32_t* x) { return std::popcount(static_cast<u32>(*x)) & 1; }
