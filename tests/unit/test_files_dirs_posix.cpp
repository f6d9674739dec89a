// Drives of the Linux file layer: letters mapped to directories through the
// DRAVPORT_DRIVE_<X> variables, each with its own remembered directory; and
// a current directory longer than the routines' buffers, which Windows
// never has.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "dravport.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "test_files_fixture.h"

using namespace files_test;

TEST(Changedirqq, EachMappedDriveRemembersItsDirectory) {
  TempTree t;
  CleanDrives drives;
  drives.map('D', t.dir("d"));
  t.dir("d/tmp");
  t.dir("elsewhere");
  InDirectory in(t.root());

  // A directory on drive C (the root) is remembered for C.
  EXPECT_TRUE(changedir(t.path("elsewhere")));
  EXPECT_EQ(remembered('C'), t.path("elsewhere"));
  EXPECT_EQ(plat::get_errno(), 0);

  EXPECT_TRUE(changedir("d:\\tmp   "));
  EXPECT_EQ(current_directory(), t.path("d/tmp"));
  EXPECT_EQ(remembered('D'), t.path("d/tmp"));

  EXPECT_TRUE(changedrive("c"));
  EXPECT_EQ(current_directory(), t.path("elsewhere"));
  EXPECT_TRUE(changedrive("dxyz"));  // only the first character counts
  EXPECT_EQ(current_directory(), t.path("d/tmp"));

  plat::set_errno(0);
  EXPECT_FALSE(changedir("q:\\"));  // a letter that is not mapped
  EXPECT_EQ(plat::get_errno(), 2);
  EXPECT_EQ(current_directory(), t.path("d/tmp"));
}

TEST(Getdrivedirqq, CurrentDirectoryOfAMappedDrive) {
  TempTree t;
  CleanDrives drives;
  drives.map('D', t.dir("d"));
  std::string cwd = t.dir("d/work");
  InDirectory in(cwd);
  for (std::string arg : {" ", "d", "D"}) {
    std::string s = padded(arg, 300);
    EXPECT_EQ(GETDRIVEDIRQQ(s.data(), s.size()), static_cast<std::int32_t>(cwd.size())) << arg;
    EXPECT_EQ(s, padded(cwd, 300)) << arg;
  }
}

TEST(Getdrivesizeqq, SizeOfAMappedDrive) {
  TempTree t;
  CleanDrives drives;
  drives.map('D', t.root());
  for (std::string drive : {"d", "D:\\ignored"}) {
    std::int64_t total = 0, avail = 0;
    EXPECT_EQ(GETDRIVESIZEQQI8(drive.data(), &total, &avail, drive.size()), 1) << drive;
    EXPECT_EQ(plat::get_errno(), 0);
    EXPECT_GT(total, 0);
    EXPECT_LE(avail, total);
  }
}

TEST(Getdrivesqq, TheRootAndTheMappedDirectories) {
  TempTree t;
  CleanDrives drives;
  drives.map('A', t.dir("a"));
  drives.map('D', t.dir("d"));
  drives.map('E', t.path("missing"));  // not a directory: no drive
  std::string s(26, '#');
  GETDRIVESQQ(s.data(), s.size());
  EXPECT_EQ(s, "A CD" + std::string(22, ' '));
  std::string longer(40, '#');
  GETDRIVESQQ(longer.data(), longer.size());
  EXPECT_EQ(longer, "A CD" + std::string(36, ' '));
  std::string two(2, '#');
  GETDRIVESQQ(two.data(), two.size());
  EXPECT_EQ(two, "A ");
}

TEST(PathBuffers, DirectoriesLongerThan259AreRefusedNotCut) {
  TempTree t;
  CleanDrives drives;
  std::string deep = t.root();
  while (deep.size() < 300) deep += "/directory_name_of_some_length";
  std::filesystem::create_directories(deep);
  InDirectory in(t.root());
  // CHANGEDIRQQ changes the directory but cannot read it back whole: false,
  // and no remembered directory for the drive.
  EXPECT_FALSE(changedir(deep));
  EXPECT_EQ(plat::get_errno(), 2);
  EXPECT_EQ(current_directory(), deep);
  EXPECT_EQ(remembered('C'), "<unset>");
  std::string out(400, ' ');  // long enough for the text, but not for the 260-byte buffer
  std::int32_t r = GETDRIVEDIRQQ(out.data(), out.size());
  EXPECT_GT(r, 260);
  EXPECT_EQ(out, std::string(400, ' '));
  EXPECT_EQ(plat::get_errno(), 34);
}
