// Bad input to arguments, the environment, commands and processes, signals,
// identity (bad_input_support.h: the guards, the two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"
#include "support/system.h"

namespace bad_input {
namespace {

const Ending kEndings[] = {
    {"GETENV unset variable",
     [] {
       Guarded v(8);
       auto name = chars("DRAVPORT_BAD_INPUT_UNSET", 40);
       // The length passed is name.size(), the size of the text chars() built.
       GETENV(name.data(), v.p(), name.size(), v.n());
     },
     DRAVPORT_ERR_INVALID_VALUE & 0xFF, kInvalidValue},
    {"GETENV value too long",
     [] {
       // The value is 10 characters long but v holds 4, so GETENV is expected to end with the
       // truncated code rather than write a cut value.
       testing_support::set_env("DRAVPORT_BAD_INPUT_LONG", "0123456789");
       Guarded v(4);
       auto name = chars("DRAVPORT_BAD_INPUT_LONG", 30);
       GETENV(name.data(), v.p(), name.size(), v.n());
     },
     DRAVPORT_ERR_TRUNCATED & 0xFF, kTruncated},
};

INSTANTIATE_TEST_SUITE_P(Process, EndsTheProcess, ::testing::ValuesIn(kEndings), case_name<Ending>);

const Reporting kReports[] = {
    {"GETARG bad index, short output",
     [] {
       // A single byte of 'x'. Every GETARG call below must leave it and its guards unchanged, as
       // the all('x') check after them shows. That covers a null index, -1, 100000 and 0.
       Guarded out(1, 'x');
       int32_t bad = -1, big = 100000, zero = 0;
       int16_t status = 7, neg = -3;
       GETARG(nullptr, out.p(), out.n());
       GETARG(&bad, out.p(), out.n());
       GETARG(&big, out.p(), out.n());
       GETARG(&zero, out.p(), out.n());  // the command name does not fit one byte
       // A negative index with a status argument sets status to -1. The next call omits the status
       // argument altogether.
       GETARG_STATUS(&neg, out.p(), &status, out.n());
       EXPECT_EQ(status, -1);
       GETARG_STATUS(nullptr, out.p(), omitted<int16_t>(), out.n());
       EXPECT_TRUE(out.all('x'));
       EXPECT_TRUE(out.intact());
     }},
    {"GETENVQQ null name, short value",
     [] {
       // v holds 3 bytes and the value holds 10. GETENVQQ still returns the full length 10, sets
       // ERANGE and leaves v all blanks.
       Guarded v(3, 'x');
       EXPECT_EQ(GETENVQQ(nullptr, v.p(), 4, v.n()), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       testing_support::set_env("DRAVPORT_BAD_VALUE", "0123456789");
       auto name = chars("DRAVPORT_BAD_VALUE", 18);
       EXPECT_EQ(GETENVQQ(name.data(), v.p(), name.size(), v.n()), 10);
       EXPECT_EQ(err(), plat::kERANGE);
       EXPECT_TRUE(v.all(' '));
       EXPECT_TRUE(v.intact());
     }},
    {"SETENVQQ null, no equals sign",
     [] {
       // A null text and a text without '=' both give 0 with EINVAL.
       EXPECT_EQ(SETENVQQ(nullptr, 4), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(SETENVQQ("NOEQUALS", 8), 0);
       EXPECT_EQ(err(), plat::kEINVAL);
     }},
    {"SCANENV pattern and names past the table's bounds",
     [] {
       // Two-byte outputs. The 300-byte pattern leaves name blank, and the 115-character variable
       // name (15 + 100) is longer than name can hold. The null pattern with length 0 must not
       // break the guards either.
       Guarded name(2), value(2);
       auto pattern = chars(k300, 300);
       SCANENV(pattern.data(), name.p(), value.p(), pattern.size(), name.n(), value.n());
       EXPECT_TRUE(name.all(' '));
       std::string long_name = "DRAVPORTBADSCAN" + std::string(100, 'Q');
       testing_support::set_env(long_name, "v");
       SCANENV("DRAVPORTBADSCAN", name.p(), value.p(), 15, name.n(), value.n());
       SCANENV(nullptr, name.p(), value.p(), 0, name.n(), value.n());
       EXPECT_TRUE(name.intact());
       EXPECT_TRUE(value.intact());
     }},
    {"SYSTEMQQ and RUNQQ bad commands",
     [] {
       EXPECT_EQ(SYSTEMQQ(nullptr, 4), 0);
       // A 405-byte command ("true " plus 400 letters). Its result is not checked; only the guards
       // matter here.
       std::string longer = "true " + std::string(400, 'a');
       SYSTEMQQ(longer.data(), longer.size());
       EXPECT_EQ(RUNQQ(nullptr, "x", 4, 1), -1);
       EXPECT_EQ(RUNQQ("x", nullptr, 1, 4), -1);
     }},
    {"SIGNALQQ, RAISEQQ, KILL unsupported signals",
     [] {
       // 999 is a signal number none of the three calls accepts. SIGNALQQ and RAISEQQ return -1,
       // and KILL returns DRAVPORT_ERR_KILL_SIGNAL.
       int16_t s = 999;
       int32_t r = 999, pid = 1;
       EXPECT_EQ(SIGNALQQ(&s, nullptr), -1);
       EXPECT_EQ(RAISEQQ(&r), -1);
       EXPECT_EQ(KILL(&pid, &r), DRAVPORT_ERR_KILL_SIGNAL);
     }},
    {"GETLOG and HOSTNM short outputs",
     [] {
       // One-byte outputs first, then zero-length ones. HOSTNM returns 1 at both sizes, and all
       // three buffers must keep their guards.
       Guarded name(1, 'x'), host(1, 'x');
       GETLOG(name.p(), name.n());
       EXPECT_EQ(HOSTNM(host.p(), host.n()), 1);
       Guarded none(0);
       GETLOG(none.p(), 0);
       EXPECT_EQ(HOSTNM(none.p(), 0), 1);
       for (Guarded* g : {&name, &host, &none}) EXPECT_TRUE(g->intact());
     }},
};

INSTANTIATE_TEST_SUITE_P(Process, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
