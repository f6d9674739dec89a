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
  // A short name that leads there: only the directory made current shows
  // its length. CHANGEDIRQQ cannot read it back whole, so it goes back and
  // fails, remembering nothing; as it does for a name of its own length.
  std::filesystem::create_directory_symlink(deep, t.path("short"));
  InDirectory in(t.root());
  for (const std::string& name : {deep, std::string("short"), t.path("short")}) {
    plat::set_errno(0);
    plat::SetLastError(0);
    EXPECT_FALSE(changedir(name)) << name;
    EXPECT_EQ(plat::get_errno(), 2) << name;
    EXPECT_EQ(plat::GetLastError(), plat::kErrorFilenameExcedRange) << name;
    EXPECT_EQ(current_directory(), t.root()) << name;
    EXPECT_EQ(remembered('C'), "<unset>") << name;
  }
  // Made current by other means, the directory is not cut either.
  InDirectory there(deep);
  std::string out(400, ' ');  // long enough for the text, but not for the 260-byte buffer
  std::int32_t r = GETDRIVEDIRQQ(out.data(), out.size());
  EXPECT_GT(r, 260);
  EXPECT_EQ(out, std::string(400, ' '));
  EXPECT_EQ(plat::get_errno(), 34);
}

// Every failure of CHANGEDIRQQ leaves the current directory where it was,
// whether the change itself failed or a step after it.
TEST(Changedirqq, AFailureChangesNothing) {
  TempTree t;
  CleanDrives drives;
  t.file("plain.txt", "x");
  t.dir("here");
  std::filesystem::create_directory_symlink(t.path("nowhere"), t.path("dangling"));
  std::filesystem::create_directory_symlink(t.path("loop_b"), t.path("loop_a"));
  std::filesystem::create_directory_symlink(t.path("loop_a"), t.path("loop_b"));
  drives.map('E', t.path("missing"));  // mapped to nothing: no such drive
  InDirectory in(t.path("here"));
  struct Case {
    std::string name;
    int err;
  };
  const Case cases[] = {
      {"../missing", 2},              // no such directory
      {"../missing/below", 2},        // nor its folder
      {"../plain.txt", 22},           // a file (ERROR_DIRECTORY, which the C run-time calls EINVAL)
      {"../dangling", 2},             // a link to nothing
      {"../loop_a", 2},               // links in a loop
      {"e:\\", 2},                  // a drive that is not there
      {std::string(5000, 'x'), 2},    // longer than the system takes (ERROR_FILENAME_EXCED_RANGE)
  };
  for (const Case& c : cases) {
    plat::set_errno(0);
    EXPECT_FALSE(changedir(c.name)) << c.name.substr(0, 40);
    EXPECT_EQ(plat::get_errno(), c.err) << c.name.substr(0, 40);
    EXPECT_EQ(current_directory(), t.path("here")) << c.name.substr(0, 40);
    EXPECT_EQ(remembered('C'), "<unset>") << c.name.substr(0, 40);
  }
}
