// Helpers for the floating-point tests: a clean floating-point state for
// each test, direct reads of the two units, and arithmetic the compiler
// cannot fold.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dravport.h"
#include "platform/fpu.h"

namespace fpu_test {

inline std::uint32_t mxcsr() {
  std::uint32_t m;
  asm volatile("stmxcsr %0" : "=m"(m));
  return m;
}
inline std::uint16_t x87_cw() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
inline std::uint16_t x87_sw() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=m"(sw));
  return sw;
}

// The state a process starts with: everything masked, round to nearest,
// x87 extended precision, no flag raised.
inline void reset_fp() {
  asm volatile("fninit");
  std::uint32_t m = 0x1F80;
  asm volatile("ldmxcsr %0" : : "m"(m));
}

class FpTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_fp(); }
  void TearDown() override { reset_fp(); }
};

// Arithmetic on operands the compiler cannot see.
inline double divide(double a, double b) {
  volatile double x = a, y = b;
  volatile double r = x / y;
  return r;
}
inline double multiply(double a, double b) {
  volatile double x = a, y = b;
  volatile double r = x * y;
  return r;
}
inline long double divide_x87(long double a, long double b) {
  volatile long double x = a, y = b;
  volatile long double r = x / y;
  return r;
}

struct FlagsResult {
  std::int32_t result;
  std::string out;
};

// IEEE_FLAGS with an OUT of out_len bytes, filled with '#' beforehand.
inline FlagsResult ieee_flags(const std::string& action, const std::string& mode,
                              const std::string& in = "", std::size_t out_len = 20) {
  std::string out(out_len, '#');
  std::int32_t r = IEEE_FLAGS(action.data(), mode.data(), in.data(), out.data(), action.size(),
                              mode.size(), in.size(), out.size());
  return {r, out};
}

// text blank-filled to n bytes.
inline std::string padded(const std::string& text, std::size_t n = 20) {
  std::string s = text;
  s.resize(n, ' ');
  return s;
}

}  // namespace fpu_test
