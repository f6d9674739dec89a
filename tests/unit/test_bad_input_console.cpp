// Bad input to the error texts and the console utilities (bad_input_support.h:
// the guards, the two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"

namespace bad_input {
namespace {

const Reporting kReports[] = {
    {"GERROR and PERROR at the edges",
     [] {
       Guarded msg(0), small(3);
       // errno is set to a nonzero value first, so the calls below run with a pending errno rather
       // than whatever earlier tests left behind.
       plat::set_errno(2);
       // The first call gives a zero-length output and the second a three-byte one; both must
       // leave their guards untouched.
       GERROR(msg.p(), 0);
       GERROR(small.p(), small.n());
       EXPECT_TRUE(msg.intact());
       EXPECT_TRUE(small.intact());
       // PERROR gets a 2000-character prefix and then a null prefix of length 0; the test only
       // checks that both calls return.
       auto prefix = chars(k2000, 2000);
       PERROR(prefix.data(), prefix.size());
       PERROR(nullptr, 0);
     }},
    {"console utilities at the edges",
     [] {
       EXPECT_EQ(LNBLNK(nullptr, 0), 0);
       Guarded s(4, 'a');
       // An empty search string may be reported at either end of the four-character text, so 0 and
       // 5 (one past the fourth character) both pass.
       int32_t r = RINDEX(s.p(), "", s.n(), 0);
       EXPECT_TRUE(r == 0 || r == 5);
       // The eight-character pattern is longer than the four-character text, so no match is
       // possible and 0 is expected.
       EXPECT_EQ(RINDEX(s.p(), "aaaaaaaa", s.n(), 8), 0);
       // FREE gets a zero handle and then the handle from a zero-byte MALLOC; neither call may
       // crash or touch the guarded text.
       intptr_t none = 0;
       FREE(&none);
       int32_t zero = 0;
       intptr_t p = MALLOC(&zero);
       FREE(&p);
       EXPECT_TRUE(s.intact());
     }},
};

// Each entry in kReports becomes one parameterized case of ReportsAndGoesOn, named from its title
// by case_name.
INSTANTIATE_TEST_SUITE_P(Console, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
