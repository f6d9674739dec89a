// The bit routines, the conditional merges and the numeric routines. The
// tests call entry points; that every alias name stands on its entry point is
// checked by the export tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"

using testing_support::run_in_child;

namespace {

constexpr const char* kLine1001 = "*** E - 1001 - Input parameters contain invalid parameter address\n";
constexpr const char* kLine1003 = "*** E - 1003 - An intermediate value exceeds the available range\n";

// Runs body in a child and expects it to end through the reporter.
void expect_reporter(const std::function<void()>& body, int code, const char* line) {
  auto r = run_in_child(body);
  ASSERT_TRUE(r.exited);
  // The exit status is the code's low 8 bits, since only those reach the parent.
  EXPECT_EQ(r.status, code & 0xFF);
  EXPECT_EQ(r.err, line);
}

}  // namespace

// ---- bits ---------------------------------------------------------------------

TEST(Shifts, RangeTestedShifts) {
  using Fn = std::int32_t (*)(const std::int32_t*, const std::int32_t*);
  struct Case {
    const char* name;
    Fn fn;
    std::int32_t x, n, expected;
  };
  // LSHIFT, SHIFTL, RSHIFT and SHIFTR give 0 for any count outside 0..31, negative ones included.
  // RSHIFT is arithmetic (-8 by 1 is -4, and -1 by 31 stays -1), while SHIFTR is logical (-8 by 1
  // is 2147483644). ISHFT results match a left shift by the count taken modulo 32: 33 gives 2, -1
  // gives INT32_MIN and 32 leaves 1.
  const Case cases[] = {
      {"LSHIFT", LSHIFT, 1, 31, INT32_MIN}, {"LSHIFT", LSHIFT, 1, 32, 0},
      {"LSHIFT", LSHIFT, 1, -1, 0},         {"LSHIFT", LSHIFT, 3, 0, 3},
      {"SHIFTL", SHIFTL, 1, 31, INT32_MIN}, {"SHIFTL", SHIFTL, 5, 32, 0},
      {"RSHIFT", RSHIFT, -8, 1, -4},        {"RSHIFT", RSHIFT, -8, 32, 0},
      {"RSHIFT", RSHIFT, -1, 31, -1},       {"RSHIFT", RSHIFT, -8, -1, 0},
      {"SHIFTR", SHIFTR, -8, 1, 2147483644}, {"SHIFTR", SHIFTR, -8, 32, 0},
      {"SHIFTR", SHIFTR, INT32_MIN, 31, 1},
      {"ISHFT", ISHFT, 1, 33, 2},           {"ISHFT", ISHFT, 1, -1, INT32_MIN},
      {"ISHFT", ISHFT, 1, 32, 1},           {"ISHFT", ISHFT, 3, 4, 48},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(&c.x, &c.n), c.expected) << c.name << "(" << c.x << ", " << c.n << ")";
}

TEST(Shifts, ShortShift) {
  struct Case {
    std::int16_t x, n, expected;
  };
  // The results match a shift by the count modulo 32 that keeps the low 16 bits. 33 acts as 1 and
  // gives 2, while 16, 17 and -1 (as 31) push the 1 out and give 0.
  const Case cases[] = {{1, 15, -32768}, {1, 16, 0}, {1, 17, 0}, {-1, 4, -16}, {1, -1, 0}, {1, 33, 2}};
  for (const Case& c : cases) EXPECT_EQ(IISHFT(&c.x, &c.n), c.expected) << c.x << " " << c.n;
}

TEST(Shifts, DoubleWordShifts) {
  struct Case {
    std::int64_t a, b;
    std::int32_t n;
    std::int64_t left, right;
  };
  // Each pair reads as the 128-bit value a:b. DSHIFTL returns the high 64 bits after a left shift
  // and DSHIFTR the low 64 after a right shift. For 1:-1 by 4, left is 0x10 | 0xF = 0x1F. A count
  // of 64 gives b or a whole, and counts above 64 or below 0 give 0.
  const Case cases[] = {
      {1, -1, 4, 0x1F, static_cast<std::int64_t>(0x1FFFFFFFFFFFFFFFull)},
      {1, 0, 4, 0x10, 0x1000000000000000},
      {5, 7, 0, 5, 7},
      {5, 7, 64, 7, 5},
      {5, 7, 65, 0, 0},
      {5, 7, -1, 0, 0},
      {INT64_MIN, 0, 1, 0, 0},
      {0, INT64_MIN, 63, 0x4000000000000000, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DSHIFTL(&c.a, &c.b, &c.n), c.left) << c.a << ":" << c.b << " by " << c.n;
    EXPECT_EQ(DSHIFTR(&c.a, &c.b, &c.n), c.right) << c.a << ":" << c.b << " by " << c.n;
    EXPECT_EQ(_dshiftl(c.a, c.b, c.n), c.left);
    EXPECT_EQ(_dshiftr(c.a, c.b, c.n), c.right);
  }
}

TEST(Counts, LeadingZerosPopulationParity) {
  struct Case {
    std::int32_t x, leadz, popcnt, poppar;
  };
  // LEADZ of 0 is 32, and POPPAR is the low bit of POPCNT: 7 has three bits set and parity 1.
  const Case cases[] = {
      {0, 32, 0, 0},          {1, 31, 1, 1},         {-1, 0, 32, 0},     {7, 29, 3, 1},
      {3, 30, 2, 0},          {INT32_MIN, 0, 1, 1},  {0x00010000, 15, 1, 1},
      {0x7FFFFFFF, 1, 31, 1}, {0x0F0F0F0F, 4, 16, 0}, {0x00800001, 8, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LEADZ(&c.x), c.leadz) << c.x;
    EXPECT_EQ(POPCNT(&c.x), c.popcnt) << c.x;
    EXPECT_EQ(POPPAR(&c.x), c.poppar) << c.x;
  }
}

TEST(Complements, ValuesAndMasks) {
  const std::int32_t zero = 0, five = 5, m = -2;
  // COMPL is bitwise: 5 becomes -6.
  EXPECT_EQ(COMPL(&zero), -1);
  EXPECT_EQ(COMPL(&five), -6);
  // F_OCOMPL is logical instead: 0 gives 1 and any nonzero value gives 0.
  EXPECT_EQ(F_OCOMPL(&zero), 1);
  EXPECT_EQ(F_OCOMPL(&five), 0);
  EXPECT_EQ(NOT(&m), 1);
  EXPECT_EQ(NOT(&zero), -1);
  const std::int16_t s = 0x00FF;
  EXPECT_EQ(INOT(&s), static_cast<std::int16_t>(0xFF00));
  const std::int32_t a = 0x1234, b = 0x5678, mask = 0xFF00;
  // CSMG takes a's bits where mask is set and b's elsewhere: 0x1200 | 0x78 = 0x1278.
  EXPECT_EQ(CSMG(&a, &b, &mask), 0x1278);
}

TEST(Complements, MissingArgumentIsReportedAndGivesMinusOne) {
  for (auto fn : {COMPL, F_OCOMPL}) {
    for (const std::int32_t* p : {static_cast<const std::int32_t*>(nullptr),
                                  static_cast<const std::int32_t*>(DRAVPORT_OMITTED)}) {
      auto r = run_in_child([&] { std::printf("%d\n", fn(p)); });
      ASSERT_TRUE(r.exited);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "-1\n");
      // COMPL and F_OCOMPL do not end the process on a missing argument. They print this one
      // message, return -1, and the child exits with 0.
      EXPECT_EQ(r.err, "Error compl : null parameter\n");
    }
  }
}

TEST(Shifts, MissingArgumentOfShiftlAndRshiftEndsTheProcess) {
  const std::int32_t one = 1;
  // SHIFTL and RSHIFT instead end through the reporter with 1001, whichever argument is missing
  // and in either form.
  expect_reporter([&] { SHIFTL(nullptr, &one); }, DRAVPORT_ERR_BAD_ADDRESS, kLine1001);
  expect_reporter([&] { SHIFTL(&one, nullptr); }, DRAVPORT_ERR_BAD_ADDRESS, kLine1001);
  expect_reporter([&] { RSHIFT(nullptr, &one); }, DRAVPORT_ERR_BAD_ADDRESS, kLine1001);
  expect_reporter([&] { RSHIFT(&one, static_cast<const std::int32_t*>(DRAVPORT_OMITTED)); }, DRAVPORT_ERR_BAD_ADDRESS, kLine1001);
}

// ---- merges ----------------------------------------------------------------------

namespace {

using Merge = void (*)(const void*, const std::int32_t*, const void*, const std::int32_t*, const std::int32_t*,
                       void*, const std::int32_t*);

// Holds what the child wrote: the result buffer's bytes from standard output and the text of
// standard error.
struct MergeRun {
  std::vector<unsigned char> result;
  std::string err;
};

// Merges count elements of size bytes: x holds bytes 1, 2, 3, ..., y bytes
// 101, 102, ...; the result starts as 0xEE with a guard after it.
MergeRun run_merge(Merge fn, std::size_t size, std::int32_t condition, std::int32_t nx, std::int32_t ny,
                   std::int32_t nr) {
  // Byte i of a source is base + i, so each result byte shows which source and offset it came
  // from. The largest buffers here (80 bytes from 101) stay below 256.
  auto fill = [&](std::int32_t n, int base) {
    std::vector<unsigned char> v(static_cast<std::size_t>(n) * size);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<unsigned char>(base + i);
    return v;
  };
  MergeRun run;
  auto r = run_in_child([&] {
    std::vector<unsigned char> x = fill(nx, 1), y = fill(ny, 101);
    // Eight guard bytes of 0xEE after the nr elements reveal any copy that runs past the result.
    std::vector<unsigned char> out(static_cast<std::size_t>(nr) * size + 8, 0xEE);
    fn(x.data(), &nx, y.data(), &ny, &condition, out.data(), &nr);
    // The whole buffer, guard included, goes to standard output so the parent can compare it byte
    // by byte.
    std::fwrite(out.data(), 1, out.size(), stdout);
  });
  run.result.assign(r.out.begin(), r.out.end());
  run.err = r.err;
  return run;
}

// Builds the expected buffer: copied elements from the chosen source's pattern, then 0xEE for the
// remaining elements and the guard.
std::vector<unsigned char> expected_bytes(std::size_t size, bool from_x, std::int32_t copied, std::int32_t nr) {
  std::vector<unsigned char> v(static_cast<std::size_t>(nr) * size + 8, 0xEE);
  for (std::size_t i = 0; i < static_cast<std::size_t>(copied) * size; ++i)
    v[i] = static_cast<unsigned char>((from_x ? 1 : 101) + i);
  return v;
}

}  // namespace

TEST(Merges, TheTestChoosesTheSource) {
  struct Case {
    const char* name;
    Merge fn;
    std::size_t size;
    std::int32_t condition;
    bool x_chosen;
  };
  // The expectations give: cvmgp picks x for a condition of 0 or above, cvmgm only below 0, cvmgz
  // only at 0, cvmgn for any nonzero value, and cvmgt only for exactly 1 (-1, 0 and 2 pick y).
  const Case cases[] = {
      {"cvmgp_4", portlib_cvmgp_4, 4, 0, true},    {"cvmgp_4", portlib_cvmgp_4, 4, -1, false},
      {"cvmgp_1", portlib_cvmgp_1, 1, 7, true},    {"cvmgm_8", portlib_cvmgm_8, 8, -5, true},
      {"cvmgm_8", portlib_cvmgm_8, 8, 0, false},   {"cvmgz_2", portlib_cvmgz_2, 2, 0, true},
      {"cvmgz_2", portlib_cvmgz_2, 2, 3, false},   {"cvmgn_2", portlib_cvmgn_2, 2, 0, false},
      {"cvmgn_16", portlib_cvmgn_16, 16, -9, true}, {"cvmgt_1", portlib_cvmgt_1, 1, 1, true},
      {"cvmgt_1", portlib_cvmgt_1, 1, -1, false},  {"cvmgt_1", portlib_cvmgt_1, 1, 2, false},
      {"cvmgt_8", portlib_cvmgt_8, 8, 0, false},   {"cvmgp_10", portlib_cvmgp_10, 10, 0, true},
      {"cvmgp_16", portlib_cvmgp_16, 16, 0, true}, {"cvmgm_10", portlib_cvmgm_10, 10, 1, false},
  };
  for (const Case& c : cases) {
    auto run = run_merge(c.fn, c.size, c.condition, 3, 3, 3);
    EXPECT_EQ(run.result, expected_bytes(c.size, c.x_chosen, 3, 3)) << c.name << " condition " << c.condition;
    EXPECT_EQ(run.err, "") << c.name;
  }
}

TEST(Merges, EachRoutineMovesItsElementSize) {
  // Every routine, with a condition that selects x for each test, copies
  // exactly count x size bytes and nothing after them.
  struct Family {
    Merge fns[6];
    std::int32_t condition_for_x;
  };
  // Sizes 10 and 16 are included too, so element sizes that are not a machine word are covered.
  const std::size_t sizes[6] = {1, 2, 4, 8, 10, 16};
  const Family families[] = {
      {{portlib_cvmgp_1, portlib_cvmgp_2, portlib_cvmgp_4, portlib_cvmgp_8, portlib_cvmgp_10, portlib_cvmgp_16}, 0},
      {{portlib_cvmgm_1, portlib_cvmgm_2, portlib_cvmgm_4, portlib_cvmgm_8, portlib_cvmgm_10, portlib_cvmgm_16}, -1},
      {{portlib_cvmgz_1, portlib_cvmgz_2, portlib_cvmgz_4, portlib_cvmgz_8, portlib_cvmgz_10, portlib_cvmgz_16}, 0},
      {{portlib_cvmgn_1, portlib_cvmgn_2, portlib_cvmgn_4, portlib_cvmgn_8, portlib_cvmgn_10, portlib_cvmgn_16}, 2},
      {{portlib_cvmgt_1, portlib_cvmgt_2, portlib_cvmgt_4, portlib_cvmgt_8, portlib_cvmgt_10, portlib_cvmgt_16}, 1},
  };
  for (const Family& f : families) {
    for (int i = 0; i < 6; ++i) {
      auto run = run_merge(f.fns[i], sizes[i], f.condition_for_x, 5, 5, 5);
      EXPECT_EQ(run.result, expected_bytes(sizes[i], true, 5, 5)) << "size " << sizes[i];
    }
  }
}

TEST(Merges, CountZeroCopiesNothing) {
  // With every count 0 the result is just the guard, which must stay 0xEE, with nothing on
  // standard error.
  auto run = run_merge(portlib_cvmgp_16, 16, 0, 0, 0, 0);
  EXPECT_EQ(run.result, expected_bytes(16, true, 0, 0));
  EXPECT_EQ(run.err, "");
}

TEST(Merges, DifferingCountsAreReportedOnceAndTheCopyStaysWithinTheSource) {
  struct Case {
    Merge fn;
    const char* message;
    std::int32_t condition;
  };
  const Case cases[] = {
      {portlib_cvmgp_4, "ERROR CVMGP: elements not of same length\n", 0},
      {portlib_cvmgm_4, "ERROR CVMGM: elements not of same length\n", -1},
      {portlib_cvmgz_4, "ERROR CVMGZ: elements not of same length\n", 0},
      {portlib_cvmgn_4, "ERROR CVMGN: elements not of same length\n", 1},
      {portlib_cvmgt_4, "ERROR CVMGT: elements not of same length\n", 1},
  };
  for (const Case& c : cases) {
    // Counts 4, 4, 5: the sources hold 4 elements, so 4 are copied and the
    // fifth result element is left alone.
    auto run = run_merge(c.fn, 4, c.condition, 4, 4, 5);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.result, expected_bytes(4, true, 4, 5));
  }
  // A result shorter than the sources takes the result's count.
  auto run = run_merge(portlib_cvmgp_8, 8, -1, 6, 6, 2);
  EXPECT_EQ(run.err, "ERROR CVMGP: elements not of same length\n");
  // Condition -1 picks y for cvmgp, so the two result elements are y's first 16 bytes.
  EXPECT_EQ(run.result, expected_bytes(8, false, 2, 2));
  // Only the chosen source's count bounds the copy.
  run = run_merge(portlib_cvmgp_1, 1, 0, 3, 9, 9);
  // x holds 3 elements while y and the result hold 9. Three x elements are copied and the
  // remaining six result elements keep 0xEE.
  EXPECT_EQ(run.result, expected_bytes(1, true, 3, 9));
}

TEST(Merges, TheOtherSourceIsNotRead) {
  const std::int32_t n = 4, cond = 0;
  const std::int32_t x[4] = {1, 2, 3, 4};
  std::int32_t out[4] = {};
  // y is null, and with condition 0 cvmgp takes x, so the call only works if y is never touched.
  portlib_cvmgp_4(x, &n, nullptr, &n, &cond, out, &n);
  EXPECT_EQ(std::memcmp(out, x, sizeof x), 0);
}

// ---- remainders, absolute values, differences ---------------------------------------

TEST(Remainders, Amod) {
  struct Case {
    float a, p, expected;
  };
  // The result takes the sign of a, as C fmod does: -7 mod 2 is -1, and 7 mod -2 is 1.
  const Case cases[] = {{7.0f, 2.0f, 1.0f}, {-7.0f, 2.0f, -1.0f}, {7.0f, -2.0f, 1.0f},
                        {-7.0f, -2.0f, -1.0f}, {0.0f, 3.0f, 0.0f}, {5.5f, 2.0f, 1.5f}, {1.0f, 3.0f, 1.0f}};
  for (const Case& c : cases) EXPECT_EQ(AMOD(&c.a, &c.p), c.expected) << c.a << " mod " << c.p;
}

TEST(Remainders, AmodOutOfRangeEndsTheProcess) {
  struct Case {
    float a, p;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A zero divisor, a NaN, or a magnitude of 1e20 each end the process with 1003.
  const Case cases[] = {{7.0f, 0.0f}, {-7.0f, 0.0f}, {0.0f, 0.0f}, {1.0e20f, 1.0f}, {-1.0e20f, 1.0f}, {nan, 1.0f}};
  for (const Case& c : cases) expect_reporter([&] { AMOD(&c.a, &c.p); }, DRAVPORT_ERR_RANGE, kLine1003);
  // Just inside the range: 2^52 exactly.
  const float a = 4503599627370496.0f, p = 1.0f;
  EXPECT_EQ(AMOD(&a, &p), 0.0f);
}

TEST(Remainders, Dmod) {
  struct Case {
    double a, p, expected;
  };
  // Unlike AMOD, a zero divisor gives 0 for a nonzero a, and 1e10 is taken without complaint.
  const Case cases[] = {{-7.0, 2.0, -1.0}, {7.0, -2.0, 1.0}, {7.5, 2.0, 1.5},  {5.0, 0.0, 0.0},
                        {1.0e10, 1.0, 0.0}, {2147483647.5, 1.0, 0.5}, {-5.0, 0.0, 0.0}};
  for (const Case& c : cases) EXPECT_EQ(DMOD(&c.a, &c.p), c.expected) << c.a << " mod " << c.p;
  const double zero = 0.0;
  // 0 mod 0 gives a NaN rather than ending the process.
  EXPECT_TRUE(std::isnan(DMOD(&zero, &zero)));
}

TEST(Remainders, ShortRemainderAndZeroDivisor) {
  struct Case {
    std::int16_t a, p, expected;
  };
  // -32768 mod -1 gives 0, and 32767 mod 10 gives 7.
  const Case cases[] = {{-7, 2, -1}, {7, -2, 1}, {7, 2, 1}, {-32768, -1, 0}, {32767, 10, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(IMOD(&c.a, &c.p), c.expected) << c.a << " mod " << c.p;
  }
  // A zero divisor gives 0 and EDOM, and the process goes on.
  auto r = run_in_child([] {
    const std::int16_t a = 7, p = 0;
    plat::set_errno(0);
    int r = IMOD(&a, &p);
    std::printf("%d %d\n", r, plat::get_errno());
  });
  ASSERT_TRUE(r.exited);
  // 33 is EDOM, and the child runs on to print it.
  EXPECT_EQ(r.out, "0 33\n");
}

TEST(Arithmetic, AbsoluteValuesAndDifferences) {
  const std::int16_t s[] = {-32768, -5, 0, 32767};
  const std::int32_t s_abs[] = {32768, 5, 0, 32767};
  // IABS returns a 32-bit value, so |-32768| comes out as 32768. JABS of INT32_MIN stays
  // INT32_MIN.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(IABS(&s[i]), s_abs[i]);
  const std::int32_t j[] = {INT32_MIN, -7, 7};
  const std::int32_t j_abs[] = {INT32_MIN, 7, 7};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(JABS(&j[i]), j_abs[i]);
  struct Case {
    std::int32_t a, b, expected;
  };
  // The results match a 32-bit wrapping a - b floored at 0: INT32_MAX - (-1) wraps negative and
  // gives 0, while INT32_MIN - 1 wraps to INT32_MAX.
  const Case dims[] = {{3, 5, 0}, {5, 3, 2}, {5, 5, 0}, {INT32_MAX, -1, 0}, {INT32_MIN, 1, INT32_MAX}};
  for (const Case& c : dims) EXPECT_EQ(JDIM(&c.a, &c.b), c.expected) << c.a << " " << c.b;
  EXPECT_EQ(INMAX(), 2147483647);
}

// ---- conversions --------------------------------------------------------------------

TEST(Conversions, IfixTruncatesAndSaturates) {
  struct Case {
    float x;
    std::int32_t expected;
    int err;  // errno afterwards, from 0
  };
  const float inf = std::numeric_limits<float>::infinity();
  // IFIX truncates toward zero. 2147483520 is the largest float below 2^31 and converts exactly.
  // 2^31 and above, or infinity, saturate with ERANGE (34), and a NaN gives 0 with EDOM (33).
  const Case cases[] = {
      {-2.7f, -2, 0},           {0.9f, 0, 0},
      {-0.9f, 0, 0},            {2.7f, 2, 0},
      {2147483520.0f, 2147483520, 0}, {-2147483648.0f, INT32_MIN, 0},
      {2147483648.0f, INT32_MAX, 34}, {-4.0e9f, INT32_MIN, 34},
      {inf, INT32_MAX, 34},     {-inf, INT32_MIN, 34},
      {std::numeric_limits<float>::quiet_NaN(), 0, 33},
  };
  for (const Case& c : cases) {
    plat::set_errno(0);
    EXPECT_EQ(IFIX(&c.x), c.expected) << c.x;
    EXPECT_EQ(plat::get_errno(), c.err) << c.x;
  }
}

TEST(Conversions, WideningIsExact) {
  const float f = 0.1f;
  // float to double is exact, so the result equals the plain cast.
  EXPECT_EQ(DFLOAT(&f), static_cast<double>(0.1f));
  const std::int16_t i = -32768;
  EXPECT_EQ(DFLOATI(&i), -32768.0);
  const std::int32_t j = 2147483647;
  EXPECT_EQ(DFLOATJ(&j), 2147483647.0);
}

TEST(Conversions, MissingArgumentEndsTheProcess) {
  // A missing argument, null or DRAVPORT_OMITTED, ends the process with 1001.
  expect_reporter([] { DFLOAT(nullptr); }, DRAVPORT_ERR_BAD_ADDRESS, kLine1001);
  expect_reporter([] { DFLOATI(nullptr); }, DRAVPORT_ERR_BAD_ADDRESS, kLine1001);
  expect_reporter([] { DFLOATJ(static_cast<const std::int32_t*>(DRAVPORT_OMITTED)); }, DRAVPORT_ERR_BAD_ADDRESS, kLine1001);
}

TEST(Conversions, Extensions) {
  const std::int8_t b = -1;
  // The zext routines widen without sign: byte -1 gives 255 and halfword -1 gives 65535. LONG
  // sign-extends, so -1 stays -1.
  EXPECT_EQ(portlib_f_1zext(&b), 255);
  const std::int16_t h = -1;
  EXPECT_EQ(portlib_f_2zext(&h), 65535);
  EXPECT_EQ(LONG(&h), -1);
  const std::int32_t w = 0x12348765;
  EXPECT_EQ(INTC(&w), 0x12348765);
  int target = 0;
  const std::intptr_t word = reinterpret_cast<std::intptr_t>(&target);
  // _getbufptr gives back the address word it is handed.
  EXPECT_EQ(_getbufptr(&word), word);
}

TEST(Conversions, StorageSizes) {
  // The second three sizes are double the first three: 8, 20 and 32 against 4, 10 and 16.
  EXPECT_EQ(my_f_isizeof(), 4);
  EXPECT_EQ(my_f_cisizeof(), 8);
  EXPECT_EQ(my_f_lisizeof(), 10);
  EXPECT_EQ(my_f_qisizeof(), 16);
  EXPECT_EQ(my_f_clisizeof(), 20);
  EXPECT_EQ(my_f_cqisizeof(), 32);
}

// ---- Bessel functions -----------------------------------------------------------------

TEST(Bessel, KnownValuesAndKinds) {
  // Reference values to 12 digits.
  const double x = 2.5;
  const std::int32_t two = 2;
  EXPECT_NEAR(DBESJ0(&x), -0.0483837764681979, 1e-12);
  EXPECT_NEAR(DBESJ1(&x), 0.497094102464274, 1e-12);
  EXPECT_NEAR(DBESJN(&two, &x), 0.446059058439, 1e-11);   // 0.8 J1 - J0
  EXPECT_NEAR(DBESY0(&x), 0.498070359615232, 1e-12);
  EXPECT_NEAR(DBESY1(&x), 0.145918137966786, 1e-12);
  EXPECT_NEAR(DBESYN(&two, &x), -0.381335849242, 1e-11);  // 0.8 Y1 - Y0
  // The single routines give the same values rounded to float.
  const float xf = 2.5f;
  // The single-precision routines must equal the double result cast to float exactly, not just
  // come near it.
  EXPECT_EQ(BESJ0(&xf), static_cast<float>(DBESJ0(&x)));
  EXPECT_EQ(BESJ1(&xf), static_cast<float>(DBESJ1(&x)));
  EXPECT_EQ(BESJN(&two, &xf), static_cast<float>(DBESJN(&two, &x)));
  EXPECT_EQ(BESY0(&xf), static_cast<float>(DBESY0(&x)));
  EXPECT_EQ(BESY1(&xf), static_cast<float>(DBESY1(&x)));
  EXPECT_EQ(BESYN(&two, &xf), static_cast<float>(DBESYN(&two, &x)));
}

TEST(Bessel, SecondKindOutsideItsDomain) {
  const double zero = 0.0, neg = -1.0;
  const double minus_inf = -std::numeric_limits<double>::infinity();
  plat::set_errno(0);
  // Y0 at 0 is minus infinity on both platforms, so it is checked before the Wine branch.
  EXPECT_EQ(DBESY0(&zero), minus_inf);
  // Wine's C run-time sets ERANGE for a zero argument and gives a NaN for a
  // negative one, without EDOM; Windows leaves errno alone for zero and
  // gives minus infinity and EDOM for a negative argument.
  if (testing_support::under_wine()) {
    const std::int32_t n = 3;
    EXPECT_TRUE(std::isnan(static_cast<double>(DBESY1(&neg))));
    EXPECT_TRUE(std::isnan(static_cast<double>(DBESYN(&n, &neg))));
    return;
  }
  // On Windows errno is still 0 after the zero argument.
  EXPECT_EQ(plat::get_errno(), 0);
  EXPECT_EQ(DBESY1(&neg), minus_inf);
  EXPECT_EQ(plat::get_errno(), 33);
  const std::int32_t n = 3;
  plat::set_errno(0);
  EXPECT_EQ(DBESYN(&n, &neg), minus_inf);
  EXPECT_EQ(plat::get_errno(), 33);
}
