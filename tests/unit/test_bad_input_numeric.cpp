// Bad input to bits, merges, numeric conversions and the random-number
// generators (bad_input_support.h: the guards, the two tests).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"

namespace bad_input {
namespace {

// Each case gives a name, a body, the expected error code masked to its low eight bits by & 0xFF,
// and the matching text. A null pointer or an omitted<int32_t>() argument expects the bad-address
// code. kNegative passed as a flag expects the invalid-value code instead.
const Ending kEndings[] = {
    {"SHIFTL null",
     [] {
       int32_t x = 1;
       SHIFTL(&x, nullptr);
     },
     DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"RSHIFT omitted",
     [] {
       int32_t n = 1;
       RSHIFT(omitted<int32_t>(), &n);
     },
     DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"RAND null flag", [] { RAND(nullptr); }, DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"IRAND omitted flag", [] { IRAND(omitted<int32_t>()); }, DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"DRAND negative flag", [] { DRAND(&kNegative); }, DRAVPORT_ERR_INVALID_VALUE & 0xFF, kInvalidValue},
    {"IRANDM negative flag", [] { IRANDM(&kNegative); }, DRAVPORT_ERR_INVALID_VALUE & 0xFF, kInvalidValue},
    {"f_rand null flag", [] { f_rand(nullptr); }, DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"DRANDM omitted flag", [] { DRANDM(omitted<int32_t>()); }, DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
};

// The Numeric prefix keeps these instances apart from the other files' instances of the same
// suite.
INSTANTIATE_TEST_SUITE_P(Numeric, EndsTheProcess, ::testing::ValuesIn(kEndings), case_name<Ending>);

const Reporting kReports[] = {
    {"COMPL null",
     [] {
       EXPECT_EQ(COMPL(nullptr), -1);
       EXPECT_EQ(F_OCOMPL(omitted<int32_t>()), -1);
     }},
    {"merges with counts that differ read no more than the chosen source holds",
     [] {
       // Sizes are in bytes: x holds 2 four-byte elements, while y and result hold 8. With nx = 2
       // and nr = 8, a merge that took all 8 results from x would read past x's end. The intact()
       // checks after the calls catch that.
       Guarded x(2 * 4), y(8 * 4), result(8 * 4);
       int32_t nx = 2, ny = 8, nr = 8, positive = 1, negative = -1;
       portlib_cvmgp_4(x.p(), &nx, y.p(), &ny, &positive, result.p(), &nr);
       portlib_cvmgm_4(x.p(), &nx, y.p(), &ny, &negative, result.p(), &nr);
       // Passing -5 as every count gives the 16-byte merge negative lengths, and it must then
       // touch none of the buffers.
       int32_t minus = -5;
       portlib_cvmgz_16(x.p(), &minus, y.p(), &minus, &positive, result.p(), &minus);
       for (Guarded* g : {&x, &y, &result}) EXPECT_TRUE(g->intact());
     }},
    {"remainders by zero, conversions out of range",
     [] {
       int16_t a = 7, zero = 0;
       EXPECT_EQ(IMOD(&a, &zero), 0);
       // 3e9 is above INT32_MAX (about 2.1e9) and 1e12 is far above it. Only the calls' return is
       // checked, not their results.
       float huge = 3e9f;
       IFIX(&huge);
       float big = 1e12f;
       ranset(&big);
       int32_t lowest = INT32_MIN;
       SEED(&lowest);
       IRANSET(&lowest);
     }},
};

INSTANTIATE_TEST_SUITE_P(Numeric, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
