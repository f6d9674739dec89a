// Bad input to unit I/O and status: the byte routines, positions, terminal
// names (bad_input_support.h: the guards, the two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"

namespace bad_input {
namespace {

// The last two cases expect status 0xFF with an empty text.
const Ending kEndings[] = {
    {"FGETC null unit",
     [] {
       char c;
       FGETC(nullptr, &c, 1);
     },
     DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"FPUTC null unit", [] { FPUTC(nullptr, "x", 1); }, DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"FPUTC zero length",
     [] {
       // A zero character length gives the bad-address code even though a unit number is given.
       int32_t u = 6;
       FPUTC(&u, "x", 0);
     },
     DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"FTELL null unit", [] { FTELL(nullptr); }, DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"FSEEK null unit",
     [] {
       int32_t o = 0, w = 0;
       FSEEK(nullptr, &o, &w);
     },
     DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"FSEEK omitted whence",
     [] {
       int32_t u = 6, o = 0;
       FSEEK(&u, &o, omitted<int32_t>());
     },
     DRAVPORT_ERR_BAD_ADDRESS & 0xFF, kBadAddress},
    {"FGETC unit not open",
     [] {
       char c;
       FGETC(&kUnopened, &c, 1);
     },
     DRAVPORT_ERR_UNIT_NOT_OPEN & 0xFF, kUnitNotOpen},
    {"FPUTC unit not open", [] { FPUTC(&kUnopened, "x", 1); }, DRAVPORT_ERR_UNIT_NOT_OPEN & 0xFF,
     kUnitNotOpen},
    {"FSEEK bad whence",
     [] {
       // Unit 77 is first connected to a fresh std::tmpfile(), so the seek itself fails rather
       // than an unopened unit. Here whence is 7; the next case seeks 10 bytes before the start
       // with whence 0.
       int32_t unit = 77, offset = 0, whence = 7;
       dravport_connect_unit(unit, std::tmpfile(), "scratch");
       FSEEK(&unit, &offset, &whence);
     },
     DRAVPORT_ERR_SEEK & 0xFF, kInvalidSeek},
    {"FSEEK before the start",
     [] {
       int32_t unit = 77, offset = -10, whence = 0;
       dravport_connect_unit(unit, std::tmpfile(), "scratch");
       FSEEK(&unit, &offset, &whence);
     },
     DRAVPORT_ERR_SEEK & 0xFF, kInvalidSeek},
    {"ISATTY null unit", [] { ISATTY(nullptr); }, 0xFF, ""},
    {"FLUSH unit not open", [] { FLUSH(&kUnopened); }, 0xFF, ""},
};

INSTANTIATE_TEST_SUITE_P(Units, EndsTheProcess, ::testing::ValuesIn(kEndings), case_name<Ending>);

const Reporting kReports[] = {
    {"TTYNAM null unit and unopened unit",
     [] {
       // 12 bytes of 'x'. A null unit sets EBADF and blanks the name. Unit 4711, which nothing
       // here connects, blanks it too.
       Guarded name(12, 'x');
       TTYNAM(name.p(), nullptr, name.n());
       EXPECT_EQ(err(), plat::kEBADF);
       EXPECT_TRUE(name.all(' '));
       int32_t u = 4711;
       TTYNAM(name.p(), &u, name.n());
       EXPECT_TRUE(name.all(' '));
       EXPECT_TRUE(name.intact());
     }},
    {"GETPOS and FTELL on an unopened unit",
     [] {
       // On the unconnected unit 4711, GETPOS returns -1 with EINVAL and FTELL returns -1, while
       // COMMITQQ returns 0.
       int32_t u = 4711;
       EXPECT_EQ(GETPOS(&u), -1);
       EXPECT_EQ(err(), plat::kEINVAL);
       EXPECT_EQ(FTELL(&u), -1);
       EXPECT_EQ(COMMITQQ(&u), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Units, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
