// File access on Linux: the read-only attribute of SETFILEACCESSQQ is the
// write permission bits of the file's mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "test_files_fixture.h"

using namespace files_test;

namespace {

unsigned mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

std::int32_t setaccess(const std::string& name, std::int32_t access) {
  return SETFILEACCESSQQ(name.data(), &access, name.size());
}

}  // namespace

TEST(Setfileaccessqq, ReadOnlyTakesEveryWriteBitAndGivesBackTheOwners) {
  TempTree t;
  std::string p = t.file("f.txt");
  ::chmod(p.c_str(), 0664);
  InDirectory in(t.root());
  EXPECT_EQ(setaccess("f.txt", FILE_READONLY), 1);
  EXPECT_EQ(mode_of(p), 0444u);
  EXPECT_EQ(setaccess("f.txt", FILE_DIR), 0);  // refused: the mode stays
  EXPECT_EQ(mode_of(p), 0444u);
  EXPECT_EQ(setaccess("f.txt", FILE_NORMAL), 1);  // the owner's write bit back
  EXPECT_EQ(mode_of(p), 0644u);
  EXPECT_EQ(setaccess("f.txt", FILE_HIDDEN | FILE_ARCHIVE), 1);  // hidden and archive change nothing here
  EXPECT_EQ(mode_of(p), 0644u);
}
