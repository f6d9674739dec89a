// The error map: Win32 error codes as the errno values the C run-time gives
// them. The codes and values are written as numbers, the ones the systems
// document, so that a wrong named constant shows here as well.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/error_map.h"
#include "platform/errors.h"

namespace {

struct Case {
  std::uint32_t code;
  int expected;
};

TEST(ErrorMap, Win32ErrorAsErrno) {
  const Case cases[] = {
      // ENOENT: missing files, folders, drives, network names, too-long names.
      {2, 2}, {3, 2}, {15, 2}, {18, 2}, {53, 2}, {67, 2}, {161, 2}, {206, 2},
      {10, 7}, {11, 8},                                       // E2BIG, ENOEXEC
      {6, 9}, {114, 9}, {130, 9},                             // EBADF
      {128, 10}, {129, 10},                                   // ECHILD
      {89, 11}, {164, 11}, {215, 11},                         // EAGAIN
      {7, 12}, {8, 12}, {9, 12}, {1816, 12},                  // ENOMEM
      {5, 13}, {16, 13}, {33, 13}, {65, 13}, {82, 13}, {83, 13}, {108, 13}, {132, 13},
      {158, 13}, {167, 13},                                   // EACCES
      {80, 17}, {183, 17}, {17, 18},                          // EEXIST, EXDEV
      {1, 22}, {12, 22}, {13, 22}, {87, 22}, {131, 22},       // EINVAL
      {4, 24}, {112, 28}, {109, 32}, {145, 41},               // EMFILE, ENOSPC, EPIPE, ENOTEMPTY
      // The two ranges and what lies just outside them.
      {19, 13}, {32, 13}, {36, 13}, {37, 22}, {187, 22}, {188, 8}, {193, 8}, {202, 8}, {203, 22},
      // Unknown codes.
      {0, 22}, {99999, 22},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::errno_for_win32_error(c.code), c.expected) << c.code;
    // The same through the thread's last error.
    plat::SetLastError(c.code);
    plat::set_errno(0);
    plat::set_errno_from_last_error();
    EXPECT_EQ(plat::get_errno(), c.expected) << c.code;
  }
}

TEST(ErrorMap, SearchErrorAsErrno) {
  const Case cases[] = {{2, 2}, {3, 2}, {18, 2}, {8, 12},
                        // Everything else, even what the general map calls otherwise.
                        {5, 22}, {87, 22}, {206, 22}, {0, 22}};
  for (const Case& c : cases) EXPECT_EQ(plat::errno_for_search_error(c.code), c.expected) << c.code;
}

TEST(ErrorMap, NameErrorAsErrno) {
  const Case cases[] = {{87, 22}, {2, 2}, {3, 2}, {206, 2}, {15, 2}, {0, 2}};
  for (const Case& c : cases) EXPECT_EQ(plat::errno_for_name_error(c.code), c.expected) << c.code;
}

}  // namespace
