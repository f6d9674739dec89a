// The helpers shared by the file-system, environment and process routines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/fortran_strings.h"
#include "platform/errors.h"

using namespace dravport::files;

TEST(TrimToCstring, DropsTrailingBlanksOnly) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {{"abc   ", "abc"}, {"  a b ", "  a b"}, {"    ", ""}, {"", ""}, {"x\t ", "x\t"}};
  for (const Case& c : cases) {
    CharBlock s = trim_to_cstring(c.in.data(), c.in.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s.get()), c.out);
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
