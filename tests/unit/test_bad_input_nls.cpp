// Bad input to locales, formatting and code pages (bad_input_support.h: the
// guards, the two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"

namespace bad_input {
namespace {

const Reporting kReports[] = {
    {"NLS routines with texts past their 64-byte buffers and short outputs",
     [] {
       // The NLS routines are initialized once, before any locale or format call.
       _I_NLS_INITIALIZE();
       // 300 characters overrun the 64-byte buffer, and a null name with length 0 names no
       // language; both give NLS_ERR_NO_LANGUAGE.
       auto language = chars(k300, 300);
       EXPECT_EQ(NLSSETLOCALE(language.data(), nullptr, nullptr, language.size(), 0), NLS_ERR_NO_LANGUAGE);
       EXPECT_EQ(NLSSETLOCALE(nullptr, nullptr, nullptr, 0, 0), NLS_ERR_NO_LANGUAGE);
       auto number = chars(std::string(100, '1'), 100);
       Guarded out(80), tiny(1);
       int32_t flags = 0;
       // 100 digits overrun the 64-byte input buffer even though the 80-byte output is large, so
       // the call fails.
       EXPECT_EQ(NLSFORMATNUMBER(out.p(), number.data(), &flags, out.n(), number.size()),
                 NLS_ERR_CALL_FAILED);
       // A one-byte output is too small for any formatted number, currency, date or time, so each
       // of these calls fails.
       EXPECT_EQ(NLSFORMATNUMBER(tiny.p(), "12345", &flags, tiny.n(), 5), NLS_ERR_CALL_FAILED);
       EXPECT_EQ(NLSFORMATCURRENCY(tiny.p(), "12345", &flags, tiny.n(), 5), NLS_ERR_CALL_FAILED);
       int32_t when = 0, negative = -5;
       EXPECT_EQ(NLSFORMATDATE(tiny.p(), &when, &flags, tiny.n()), NLS_ERR_CALL_FAILED);
       EXPECT_EQ(NLSFORMATTIME(tiny.p(), &when, &flags, tiny.n()), NLS_ERR_CALL_FAILED);
       // A negative date value fails even with the 80-byte output.
       EXPECT_EQ(NLSFORMATDATE(out.p(), &negative, &flags, out.n()), NLS_ERR_CALL_FAILED);
       Guarded l(1), c(1);
       int32_t cp = 0;
       // The language and country outputs are one byte each; the return value is not checked, only
       // that both guards hold.
       NLSGETLOCALE(l.p(), c.p(), &cp, l.n(), c.n());
       // 0x7FFFFFFF, the largest int32_t, is used as an info type that the call refuses.
       int32_t type = 0x7FFFFFFF;
       EXPECT_EQ(NLSGETLOCALEINFO(&type, tiny.p(), tiny.n()), NLS_ERR_CALL_FAILED);
       for (Guarded* g : {&out, &tiny, &l, &c}) EXPECT_TRUE(g->intact());
     }},
    {"code-page routines with bad flags and code pages",
     [] {
       // A bad flag is reported before a bad code page: 12345 with flag 3 gives NLS_ERR_BAD_FLAG,
       // while 12345 or null with the console flag -4 gives NLS_ERR_BAD_CODEPAGE, and a null flag
       // gives NLS_ERR_BAD_FLAG.
       int32_t console = -4, other = 3, bad = 12345;
       EXPECT_EQ(NLSGETENVIRONMENTCODEPAGE(&other), NLS_ERR_BAD_FLAG);
       EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(&bad, &other), NLS_ERR_BAD_FLAG);
       EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(&bad, &console), NLS_ERR_BAD_CODEPAGE);
       EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(nullptr, &console), NLS_ERR_BAD_CODEPAGE);
       EXPECT_EQ(NLSSETENVIRONMENTCODEPAGE(&bad, nullptr), NLS_ERR_BAD_FLAG);
     }},
};

INSTANTIATE_TEST_SUITE_P(Nls, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
