// Bad input to clocks, dates and packed times (bad_input_support.h: the
// guards, the two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"

namespace bad_input {
namespace {

// Here only a null CLOCKX argument ends the process, with the bad-address code.
const Ending kEndings[] = {
    {"CLOCKX null", [] { CLOCKX(nullptr); }, DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
};

INSTANTIATE_TEST_SUITE_P(Time, EndsTheProcess, ::testing::ValuesIn(kEndings), case_name<Ending>);

const Reporting kReports[] = {
    {"CLOCK null", [] { CLOCK(nullptr, 8); }},
    {"GETDAT null",
     [] {
       // errno is cleared first, so the EINVAL checked after can come only from GETDAT. y keeping
       // 7 shows that no partial date was written.
       plat::set_errno(0);
       int32_t y = 7, m = 7;
       GETDAT(&y, &m, nullptr);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(y, 7);
     }},
    {"date and time texts of zero and short lengths",
     [] {
       for (std::size_t n : {0u, 1u, 5u}) {
         // Each routine gets its own guarded buffer of n bytes, so a failed intact() pins an
         // overrun to one routine and one length. t = 0 gives CTIME a time to work on.
         Guarded a(n), b(n), c(n), d(n), e(n), f(n), g(n);
         DATE(a.p(), n);
         DATE4(b.p(), n);
         JDATE(c.p(), n);
         FDATE(d.p(), n);
         int32_t t = 0;
         CTIME(e.p(), n, &t);
         CLOCK(f.p(), n);
         TIME(g.p(), n);
         for (Guarded* x : {&a, &b, &c, &d, &e, &f, &g}) EXPECT_TRUE(x->intact()) << n;
       }
     }},
    {"times the C run-time cannot convert, packed times out of range",
     [] {
       // -100000 seconds lies before the epoch. t and g are sized for 9 four-byte fields, and text
       // for 24 bytes.
       int32_t negative = -100000;
       Guarded t(9 * 4), g(9 * 4), text(24);
       LTIME(&negative, t.as<int32_t>());
       GMTIME(&negative, g.as<int32_t>());
       CTIME(text.p(), text.n(), &negative);
       int32_t packed = 0;
       // Year 2100 makes PACKTIMEQQ store -1. Unpacking -1 then sets every one of the six fields
       // to -1.
       int16_t year = 2100, month = 1, day = 1, zero = 0;
       PACKTIMEQQ(&packed, &year, &month, &day, &zero, &zero, &zero);
       EXPECT_EQ(packed, -1);
       int16_t f[6] = {1, 1, 1, 1, 1, 1};
       int32_t bad = -1;
       UNPACKTIMEQQ(&bad, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
       for (int16_t v : f) EXPECT_EQ(v, -1);
       for (Guarded* x : {&t, &g, &text}) EXPECT_TRUE(x->intact());
     }},
};

INSTANTIATE_TEST_SUITE_P(Time, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
