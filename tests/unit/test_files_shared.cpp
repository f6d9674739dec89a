// The helpers shared by the file-system, environment and process routines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/f90_e6utils.h"
#include "platform/errors.h"

using namespace dravport::files;

TEST(TrimToCstring, DropsTrailingBlanksOnly) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {{"abc   ", "abc"}, {"  a b ", "  a b"}, {"    ", ""}, {"", ""}, {"x\t ", "x\t"}};
  for (const Case& c : cases) {
    char* s = trim_to_cstring(c.in.data(), c.in.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s), c.out);
    std::free(s);
  }
  plat::set_errno(0);
  EXPECT_EQ(trim_to_cstring(nullptr, 3), nullptr);
  EXPECT_EQ(plat::get_errno(), 22);
}

TEST(CopyToFortran, FitsCutsAtZeroOrBlanksAll) {
  char d[6];
  plat::set_errno(0);
  EXPECT_EQ(copy_to_fortran(d, "abc", 6, 3), 3u);
  EXPECT_EQ(std::string(d, 6), "abc   ");
  EXPECT_EQ(plat::get_errno(), 0);
  // The source ends at its zero byte even when the count says more.
  EXPECT_EQ(copy_to_fortran(d, "ab", 6, 5), 5u);
  EXPECT_EQ(std::string(d, 6), "ab    ");
  // Too long: nothing copied, all blanks, errno 34, the length still returned.
  EXPECT_EQ(copy_to_fortran(d, "abcdefgh", 6, 8), 8u);
  EXPECT_EQ(std::string(d, 6), "      ");
  EXPECT_EQ(plat::get_errno(), 34);
  EXPECT_EQ(copy_to_fortran(d, nullptr, 6, 0), 0u);
  EXPECT_EQ(std::string(d, 6), "      ");
  plat::set_errno(0);
  EXPECT_EQ(copy_to_fortran(nullptr, "a", 6, 1), 0u);
  EXPECT_EQ(plat::get_errno(), 22);
}

TEST(MapWin32Error, TableAndRanges) {
  struct Case {
    unsigned long code;
    int expected;
  };
  const Case cases[] = {{2, 2},    {3, 2},     {206, 2},  {10, 7},   {11, 8},   {6, 9},
                        {130, 9},  {128, 10},  {215, 11}, {1816, 12}, {5, 13},  {167, 13},
                        {183, 17}, {80, 17},   {17, 18},  {87, 22},  {4, 24},   {112, 28},
                        {109, 32}, {145, 41},  {19, 13},  {36, 13},  {37, 22},  {188, 8},
                        {202, 8},  {203, 22},  {0, 22},   {99999, 22}};
  for (const Case& c : cases) {
    plat::SetLastError(static_cast<std::uint32_t>(c.code));
    plat::set_errno(0);
    map_win32_error();
    EXPECT_EQ(plat::get_errno(), c.expected) << c.code;
  }
}
