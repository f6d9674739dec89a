// Bad input to the multibyte routines (bad_input_support.h: the guards, the
// two tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bad_input_support.h"
#include "dravport.h"
#include "platform/errors.h"
#include "support/arrays.h"

namespace bad_input {
namespace {

const Reporting kReports[] = {
    {"multibyte routines with null and zero-length texts",
     [] {
       // Each null text with zero length gives 0, except MBLEQ, which compares two empty texts as
       // equal and returns 1.
       int32_t pos = 1;
       EXPECT_EQ(MBLEN(nullptr, 0), 0);
       EXPECT_EQ(MBLEN_TRIM(nullptr, 0), 0);
       EXPECT_EQ(MBSTRLEAD(nullptr, &pos, 0), 0);
       EXPECT_EQ(MBINDEX(nullptr, nullptr, nullptr, 0, 0), 0);
       EXPECT_EQ(MBSCAN(nullptr, nullptr, nullptr, 0, 0), 0);
       EXPECT_EQ(MBLEQ(nullptr, nullptr, nullptr, 0, 0), 1);
       // An empty array, an omitted array and a null array are all refused with
       // MB_ERR_INVALID_PARAMETER.
       dravport_array a{};
       EXPECT_EQ(MBCONVERTMBTOUNICODE("x", nullptr, nullptr, 1), MB_ERR_INVALID_PARAMETER);
       EXPECT_EQ(MBCONVERTMBTOUNICODE("x", omitted<dravport_array>(), nullptr, 1), MB_ERR_INVALID_PARAMETER);
       EXPECT_EQ(MBCONVERTMBTOUNICODE("x", &a, nullptr, 1), MB_ERR_INVALID_PARAMETER);
       Guarded mb(2);
       // The reverse conversion also refuses a null source array and must not write into mb.
       EXPECT_EQ(MBCONVERTUNICODETOMB(nullptr, mb.p(), nullptr, mb.n()), MB_ERR_INVALID_PARAMETER);
       EXPECT_TRUE(mb.intact());
     }},
    {"MBCONVERTMBTOUNICODE into an array too small",
     [] {
       // Four bytes back a two-element int16 array, but "abcdef" needs six elements, so
       // MB_ERR_INSUFFICIENT_BUFFER is expected and the store must not be written past.
       Guarded store(2 * 2);
       dravport_array a = testing_support::int16_array(store.p(), 2);
       EXPECT_EQ(MBCONVERTMBTOUNICODE("abcdef", &a, nullptr, 6), MB_ERR_INSUFFICIENT_BUFFER);
       EXPECT_TRUE(store.intact());
       Guarded mb(3);
       // The same two-element array is converted back into a three-byte output; the result is not
       // checked, only that the guard holds.
       MBCONVERTUNICODETOMB(&a, mb.p(), nullptr, mb.n());
       EXPECT_TRUE(mb.intact());
     }},
};

// Each multibyte entry runs as one ReportsAndGoesOn case, named from its title.
INSTANTIATE_TEST_SUITE_P(Mb, ReportsAndGoesOn, ::testing::ValuesIn(kReports), case_name<Reporting>);

}  // namespace
}  // namespace bad_input
