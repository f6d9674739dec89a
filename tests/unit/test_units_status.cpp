// File status by name and by unit.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"
#include "support/system.h"

using testing_support::run_in_child;

namespace {

using StatArray = std::array<std::int32_t, 13>;

// Every element starts at -77, a value no status field here is expected to take, so a test can see
// which elements a routine wrote and compare a whole array with a fresh one to prove nothing was
// touched.
StatArray untouched() {
  StatArray a;
  a.fill(-77);
  return a;
}

// The length is passed separately, as a Fortran caller passes a character length, so trailing
// blanks and other characters in the string are part of the name STAT sees.
std::int32_t stat_name(const std::string& name, StatArray& a) {
  return STAT(name.data(), a.data(), name.size());
}

// A scratch file of five bytes.
class StatusFile : public ::testing::Test {
 protected:
  // Each test gets its own directory holding the five bytes "hello"; st_ is the host's status of
  // that file by name.
  void SetUp() override {
    dir_ = testing_support::make_temp_dir("dravport_status_");
    path_ = (std::filesystem::path(dir_) / "status.dat").string();
    std::ofstream(path_, std::ios::binary) << "hello";
    ASSERT_TRUE(testing_support::file_status(path_, &st_));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Elements 1 to 11 as the host's status gives them (by name unless told
  // otherwise), 12 and 13 untouched.
  void expect_status(const StatArray& a) const { expect_status(a, st_); }
  // Inode and mode are compared by their low 16 bits, while link count, user and group are
  // compared as signed 16-bit values, so a user number of 65534 is expected as -2; element 8 is
  // the size and must be 5.
  static void expect_status(const StatArray& a, const testing_support::FileStatus& st) {
    EXPECT_EQ(a[0], static_cast<std::int32_t>(st.dev));
    EXPECT_EQ(a[1], static_cast<std::int32_t>(st.ino & 0xFFFF));
    EXPECT_EQ(a[2], static_cast<std::int32_t>(st.mode & 0xFFFF));
    EXPECT_EQ(a[2] & 0xF000, 0x8000);  // a regular file
    EXPECT_EQ(a[3], static_cast<std::int16_t>(st.nlink));
    EXPECT_EQ(a[4], static_cast<std::int16_t>(st.uid));
    EXPECT_EQ(a[5], static_cast<std::int16_t>(st.gid));
    EXPECT_EQ(a[6], static_cast<std::int32_t>(st.rdev));
    EXPECT_EQ(a[7], 5);
    EXPECT_EQ(a[8], static_cast<std::int32_t>(st.atime));
    EXPECT_EQ(a[9], static_cast<std::int32_t>(st.mtime));
    EXPECT_EQ(a[10], static_cast<std::int32_t>(st.ctime));
    EXPECT_EQ(a[11], -77);
    EXPECT_EQ(a[12], -77);
  }

  std::string dir_, path_;
  testing_support::FileStatus st_;
};

}  // namespace

TEST_F(StatusFile, StatAcceptsEitherSeparatorAndTrailingWhiteSpace) {
  std::string backslashed = path_, slashed = path_;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  // Trailing blanks, tabs, carriage returns and newlines, backslashes for every separator, and
  // slashes for every backslash must each give the same status as the plain path.
  for (const std::string& name : {path_, path_ + "   ", path_ + " \t\r\n", backslashed + "  ", slashed}) {
    StatArray a = untouched();
    ASSERT_EQ(stat_name(name, a), 0) << name;
    expect_status(a);
  }
}

TEST_F(StatusFile, StatFailuresLeaveTheArrayAlone) {
  struct Case {
    std::string name;
    std::int32_t result;
  };
  // A missing file and a name of only white space both give 2, and an 1100-byte name gives 38; in
  // each case every element must stay at -77.
  const Case cases[] = {
      {path_ + ".missing", 2},
      {"   \t ", 2},
      {std::string(1100, 'a'), 38},  // beyond the 1024-byte work buffer
  };
  for (const Case& c : cases) {
    StatArray a = untouched();
    EXPECT_EQ(stat_name(c.name, a), c.result) << c.name.substr(0, 20);
    EXPECT_EQ(a, untouched());
  }
  StatArray a = untouched();
  plat::set_errno(0);
  // A null name, a null array or a zero length each give 1001.
  EXPECT_EQ(STAT(nullptr, a.data(), 4), 1001);
  EXPECT_EQ(STAT(path_.data(), nullptr, path_.size()), 1001);
  EXPECT_EQ(STAT(path_.data(), a.data(), 0), 1001);
  EXPECT_EQ(plat::get_errno(), 0);  // a bad argument is a result, not an errno
  EXPECT_EQ(a, untouched());
}

TEST_F(StatusFile, SizesAndTimesBeyond32BitsAreRefused) {
  // 0x90000000 is above the largest signed 32-bit value, so element 8 cannot hold the size; STAT
  // must return 27 rather than a cut-down size.
  std::filesystem::resize_file(path_, 0x90000000ULL);  // sparse on Linux: no space used
  StatArray a = untouched();
  EXPECT_EQ(stat_name(path_, a), 27);
  EXPECT_EQ(a, untouched());
}

// FSTAT goes by the unit's stream, so the expected values come from the status of its descriptor
// and not from st_, which was taken by name.
TEST_F(StatusFile, FstatOfAConnectedUnit) {
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dravport_connect_unit(50, f, nullptr), 0);
  const std::int32_t unit = 50;
  StatArray a = untouched();
  ASSERT_EQ(FSTAT(&unit, a.data()), 0);
  // By descriptor: Windows gives device 0 for a disk file here.
  testing_support::FileStatus by_descriptor;
  ASSERT_TRUE(testing_support::file_status(fileno(f), &by_descriptor));
  expect_status(a, by_descriptor);
  EXPECT_EQ(FSTAT(nullptr, a.data()), 1001);
  EXPECT_EQ(FSTAT(&unit, nullptr), 1001);
  dravport_disconnect_unit(50);
  std::fclose(f);
}

// Unit 987 is connected to nothing, so FSTAT reports on descriptor 0; "0 1 1 -77" means success,
// matching mode, matching size and element 12 left untouched.
TEST(Status, FstatOfAUnitThatIsNotOpenDescribesStandardInput) {
  // The child's standard input is a pipe on Linux, a file on Windows.
  auto r = run_in_child([] {
    StatArray a = untouched();
    std::int32_t unit = 987;
    std::int32_t rc = FSTAT(&unit, a.data());
    testing_support::FileStatus input;
    if (!testing_support::file_status(0, &input)) std::printf("no status of standard input");
    std::printf("%d %d %d %d", rc, a[2] == static_cast<std::int32_t>(input.mode & 0xFFFF),
                a[7] == static_cast<std::int32_t>(input.size), a[11]);
  });
  EXPECT_EQ(r.out, "0 1 1 -77");
}

// LSTAT returns -1 for any arguments, even all null, and writes nothing into the array.
TEST(Status, LstatDoesNothing) {
  StatArray a = untouched();
  EXPECT_EQ(LSTAT("/", a.data(), 1), -1);
  EXPECT_EQ(LSTAT(nullptr, nullptr, 0), -1);
  EXPECT_EQ(a, untouched());
}
