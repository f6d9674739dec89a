// File search on Linux: searches that hold no descriptor between calls, and
// search paths that take the Linux separator too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "test_files_fixture.h"

using namespace files_test;

// A search reads its directory whole at the first call: one the caller
// abandons holds nothing open (on Windows a search is the system's search
// handle until it reaches its end).
TEST(Getfileinfoqq, AbandonedSearchesHoldNoDescriptor) {
  TwoDataFiles here;
  int before = testing_support::open_handles();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 2000; ++i) {
    file_info f;
    std::int32_t handle = FILE_FIRST;
    GETFILEINFOQQ("*.dat", &f, &handle, 5);  // the first entry, then the caller stops
    ASSERT_GE(handle, 0);
  }
  EXPECT_LE(testing_support::open_handles(), before + 1);
}

TEST(Findfileqq, AColonSeparatesTheSearchPathToo) {
  TempTree t;
  t.file("one/other.txt");
  std::string want = t.file("two/target.txt");
  testing_support::set_env("DRAVPORT_T_PATH", t.path("one") + ":" + t.path("two"));
  std::string out(300, '#');
  std::string target = "target.txt";
  EXPECT_EQ(FINDFILEQQ(target.data(), "DRAVPORT_T_PATH", out.data(), target.size(), 15, out.size()),
            static_cast<std::int32_t>(want.size()));
  EXPECT_EQ(out, padded(want, 300));
  EXPECT_EQ(plat::get_errno(), 0);
  testing_support::unset_env("DRAVPORT_T_PATH");
}
