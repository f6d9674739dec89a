// Bad input to the IEEE flags and handlers and the math error hook
// (bad_input_support.h: the guards, the two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"

namespace bad_input {
namespace {

const Reporting kReports[] = {
    {"IEEE_FLAGS words past their 20-byte buffers, short and omitted output",
     [] {
       // "get" followed by 40 'x' makes a 43-character action, past its 20-byte buffer, so the
       // call returns 0 and leaves the output blank.
       std::string action = "get" + std::string(40, 'x');
       Guarded out(4, 'x');
       EXPECT_EQ(IEEE_FLAGS(action.data(), "direction", "", out.p(), action.size(), 9, 0, out.n()), 0);
       EXPECT_TRUE(out.all(' '));
       IEEE_FLAGS("get", "nosuchmode", "", out.p(), 3, 10, 0, out.n());  // "mode not available" cut at 4
       EXPECT_EQ(out.text(), "mode");
       // kOmittedChar with kOmittedLen marks an absent output, and the following call passes null
       // for every text with zero lengths; both calls must only return.
       IEEE_FLAGS("get", "direction", "", const_cast<char*>(kOmittedChar), 3, 9, 0, kOmittedLen);
       IEEE_FLAGS(nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0);
       EXPECT_TRUE(out.intact());
     }},
    {"IEEE_HANDLER words past their buffers and null",
     [] {
       // The 100-character word overruns both word buffers, whether it is given as the name or as
       // the action, so 0 is expected, as it is for the all-null call.
       std::string word(100, 's');
       EXPECT_EQ(IEEE_HANDLER(word.data(), word.data(), 0, word.size(), word.size()), 0);
       EXPECT_EQ(IEEE_HANDLER(nullptr, nullptr, 0, 0, 0), 0);
     }},
    {"MATHERRQQ name without a terminating zero",
     [] {
       // The four characters have no terminating zero and the length is 4, so the hook must use
       // the given length; the test only checks that the call returns.
       char name[4] = {'s', 'q', 'r', 't'};
       int16_t length = 4, retcode = 0;
       int16_t info[16] = {};
       info[0] = 99;
       MATHERRQQ(name, &length, info, &retcode, sizeof name);
     }},
};

INSTANTIATE_TEST_SUITE_P(Fpu, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
