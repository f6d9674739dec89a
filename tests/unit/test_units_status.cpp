// File status by name and by unit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "support/child.h"

using testing_support::run_in_child;

namespace {

using StatArray = std::array<std::int32_t, 13>;

StatArray untouched() {
  StatArray a;
  a.fill(-77);
  return a;
}

std::int32_t stat_name(const std::string& name, StatArray& a) {
  return STAT(name.data(), a.data(), name.size());
}

// A scratch file of five bytes.
class StatusFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dravport_status_XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "hello", 5), 5);
    close(fd);
    path_ = tmpl;
    ASSERT_EQ(::stat(tmpl, &st_), 0);
  }
  void TearDown() override { unlink(path_.c_str()); }

  // Elements 1 to 11 as the host's status gives them, 12 and 13 untouched.
  void expect_status(const StatArray& a) const {
    EXPECT_EQ(a[0], static_cast<std::int32_t>(st_.st_dev));
    EXPECT_EQ(a[1], static_cast<std::int32_t>(st_.st_ino & 0xFFFF));
    EXPECT_EQ(a[2], static_cast<std::int32_t>(st_.st_mode & 0xFFFF));
    EXPECT_EQ(a[2] & 0xF000, 0x8000);  // a regular file
    EXPECT_EQ(a[3], static_cast<std::int16_t>(st_.st_nlink));
    EXPECT_EQ(a[4], static_cast<std::int16_t>(st_.st_uid));
    EXPECT_EQ(a[5], static_cast<std::int16_t>(st_.st_gid));
    EXPECT_EQ(a[6], static_cast<std::int32_t>(st_.st_rdev));
    EXPECT_EQ(a[7], 5);
    EXPECT_EQ(a[8], static_cast<std::int32_t>(st_.st_atime));
    EXPECT_EQ(a[9], static_cast<std::int32_t>(st_.st_mtime));
    EXPECT_EQ(a[10], static_cast<std::int32_t>(st_.st_ctime));
    EXPECT_EQ(a[11], -77);
    EXPECT_EQ(a[12], -77);
  }

  std::string path_;
  struct stat st_;
};

}  // namespace

TEST_F(StatusFile, StatAcceptsEitherSeparatorAndTrailingWhiteSpace) {
  std::string backslashed = path_;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  for (const std::string& name : {path_, path_ + "   ", path_ + " \t\r\n", backslashed + "  "}) {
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
  EXPECT_EQ(STAT(nullptr, a.data(), 4), 1001);
  EXPECT_EQ(STAT(path_.data(), nullptr, path_.size()), 1001);
  EXPECT_EQ(STAT(path_.data(), a.data(), 0), 1001);
  EXPECT_EQ(plat::get_errno(), 0);  // a bad argument is a result, not an errno
  EXPECT_EQ(a, untouched());
}

TEST_F(StatusFile, SizesAndTimesBeyond32BitsAreRefused) {
  ASSERT_EQ(truncate(path_.c_str(), 0x90000000LL), 0);  // sparse: no space used
  StatArray a = untouched();
  EXPECT_EQ(stat_name(path_, a), 27);
  EXPECT_EQ(a, untouched());
}

TEST_F(StatusFile, UserAndGroupAreWidenedAsSigned16Bits) {
  if (chown(path_.c_str(), 65534, 40000) != 0) GTEST_SKIP() << "cannot change the owner here";
  StatArray a = untouched();
  ASSERT_EQ(stat_name(path_, a), 0);
  EXPECT_EQ(a[4], -2);
  EXPECT_EQ(a[5], 40000 - 65536);
}

TEST_F(StatusFile, FstatOfAConnectedUnit) {
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dravport_connect_unit(50, f, nullptr), 0);
  const std::int32_t unit = 50;
  StatArray a = untouched();
  ASSERT_EQ(FSTAT(&unit, a.data()), 0);
  expect_status(a);
  EXPECT_EQ(FSTAT(nullptr, a.data()), 1001);
  EXPECT_EQ(FSTAT(&unit, nullptr), 1001);
  dravport_disconnect_unit(50);
  std::fclose(f);
}

TEST(Status, FstatOfAUnitThatIsNotOpenDescribesStandardInput) {
  // The child's standard input is a pipe.
  auto r = run_in_child([] {
    StatArray a = untouched();
    std::int32_t unit = 987;
    std::int32_t rc = FSTAT(&unit, a.data());
    std::printf("%d %x %d", rc, a[2] & 0xF000, a[11]);
  });
  EXPECT_EQ(r.out, "0 1000 -77");
}

TEST(Status, LstatDoesNothing) {
  StatArray a = untouched();
  EXPECT_EQ(LSTAT("/", a.data(), 1), -1);
  EXPECT_EQ(LSTAT(nullptr, nullptr, 0), -1);
  EXPECT_EQ(a, untouched());
}
