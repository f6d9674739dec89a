// Bad input across the library: null addresses, the all-ones address of an
// omitted argument, zero lengths, and lengths past every fixed buffer the
// routines keep. Each gives the routine's error result, message or process
// end, never a crash and never a write outside the caller's variables:
// every output sits between guard bytes that must come back unchanged.
//
// Each family's file (test_bad_input_<family>.cpp) lists its cases in two
// tables and instantiates the two parameterised tests below with them, one
// test a case, named after it: for instance
//   --gtest_filter='Units/EndsTheProcess.WithTheRoutinesReport/FGETC_null_unit'
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"

namespace bad_input {

inline constexpr unsigned char kGuard = 0xA5;
inline constexpr std::size_t kGuardBytes = 32;

// An output variable of n bytes between guard bytes.
class Guarded {
 public:
  explicit Guarded(std::size_t n, char fill = '#') : n_(n), b_(n + 2 * kGuardBytes, kGuard) {
    std::memset(p(), fill, n);
  }
  char* p() { return reinterpret_cast<char*>(b_.data() + kGuardBytes); }
  std::size_t n() const { return n_; }
  template <typename T>
  T* as() { return reinterpret_cast<T*>(p()); }
  bool intact() const {
    for (std::size_t i = 0; i < kGuardBytes; ++i)
      if (b_[i] != kGuard || b_[kGuardBytes + n_ + i] != kGuard) return false;
    return true;
  }
  std::string text() const { return std::string(reinterpret_cast<const char*>(b_.data() + kGuardBytes), n_); }
  bool all(char c) const { return text() == std::string(n_, c); }

 private:
  std::size_t n_;
  std::vector<unsigned char> b_;
};

// A CHARACTER input of n bytes (blank-padded text), in a block of exactly n.
inline std::vector<char> chars(const std::string& text, std::size_t n) {
  std::vector<char> v(n, ' ');
  std::memcpy(v.data(), text.data(), std::min(text.size(), n));
  return v;
}

inline const char* const kOmittedChar = static_cast<const char*>(DRAVPORT_OMITTED);
inline const std::size_t kOmittedLen = ~std::size_t{0};
template <typename T>
T* omitted() {
  return static_cast<T*>(DRAVPORT_OMITTED);
}

inline int err() { return plat::get_errno(); }

inline const std::string k300(300, 'n');
inline const std::string k2000(2000, 'n');

inline constexpr const char* kBadAddress = "*** E - 1001 - Input parameters contain invalid parameter address\n";
inline constexpr const char* kUnitNotOpen = "*** E - 1002 - Logical unit number is invalid or not open.\n";
inline constexpr const char* kInvalidSeek = "*** E - 1005 - Invalid seek was performed. Check errno\n";
inline constexpr const char* kTruncated = "*** E - 1006 - Output was truncated, buffer provided was too small\n";
inline constexpr const char* kInvalidValue = "*** E - 1007 - Input value was invalid\n";

// A unit no test opens, and a negative flag.
inline const std::int32_t kUnopened = 4711;
inline const std::int32_t kNegative = -1;

// ---- paths that end the process ------------------------------------------------

struct Ending {
  const char* what;
  std::function<void()> call;
  int status;           // exit status (low 8 bits)
  std::string stderr_;  // the whole of standard error
};

// ---- paths that report and go on ------------------------------------------------

struct Reporting {
  const char* what;
  std::function<void()> check;  // calls the routine and checks its report
};

inline void PrintTo(const Ending& c, std::ostream* os) { *os << c.what; }
inline void PrintTo(const Reporting& c, std::ostream* os) { *os << c.what; }

// A case's test name: its description with every run of other characters
// than letters and digits made one '_'.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.what; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p)))
      name += *p;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

class EndsTheProcess : public ::testing::TestWithParam<Ending> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndsTheProcess);

TEST_P(EndsTheProcess, WithTheRoutinesReport) {
  const Ending& c = GetParam();
  auto r = testing_support::run_in_child(c.call);
  ASSERT_TRUE(r.exited) << c.what << " (signal " << r.signal << ")";
  EXPECT_EQ(r.status, c.status) << c.what;
  EXPECT_EQ(r.err, c.stderr_) << c.what;
}

class ReportsAndGoesOn : public ::testing::TestWithParam<Reporting> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReportsAndGoesOn);

TEST_P(ReportsAndGoesOn, LeavingEverythingElseAlone) {
  const Reporting& c = GetParam();
  // In a child: a crash shows as a signal rather than ending the test run.
  auto r = testing_support::run_in_child([&] {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int before = result->total_part_count();
    c.check();
    for (int i = before; i < result->total_part_count(); ++i)
      if (result->GetTestPartResult(i).failed()) std::exit(3);
  });
  EXPECT_TRUE(r.exited && r.status == 0) << c.what << ": status " << r.status << ", signal " << r.signal
                                         << "\n" << r.out << r.err;
}

}  // namespace bad_input
