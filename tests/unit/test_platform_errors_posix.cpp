// The Linux layer's error map: the host's errno values as the Windows C
// run-time's errno values and as Win32 error codes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/posix/native.h"
#include "support/system.h"

namespace {

struct Case {
  int native;
  int expected;
};

TEST(ErrorMapPosix, NativeErrnoAsCrtErrno) {
  const Case cases[] = {
      {0, 0}, {ENOENT, 2}, {EACCES, 13}, {ENOSPC, 28}, {ERANGE, 34},  // shared numbers
      {EDEADLK, 36}, {ENAMETOOLONG, 38}, {ENOLCK, 39}, {ENOSYS, 40}, {ENOTEMPTY, 41},
      {EILSEQ, 42}, {ELOOP, 2}, {EOVERFLOW, 27}, {EDQUOT, 28},
      {ETIMEDOUT, 22}, {ECONNREFUSED, 22}, {-1, 22},  // no counterpart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::posix::crt_errno_from_native(c.native), c.expected) << c.native;
    errno = c.native;
    EXPECT_EQ(plat::errno_of_host_call(), c.expected) << c.native;
    plat::posix::set_errno_from_native();
    EXPECT_EQ(plat::get_errno(), c.expected) << c.native;
  }
}

TEST(ErrorMapPosix, NameCallAsCrtErrno) {
  const Case cases[] = {{ENOTDIR, 2}, {ELOOP, 2},  {EPERM, 13},        {EISDIR, 13},
                        {ENOENT, 2},  {EACCES, 13}, {ENAMETOOLONG, 38}, {EXDEV, 18}};
  for (const Case& c : cases) EXPECT_EQ(plat::posix::crt_errno_for_name_call(c.native), c.expected) << c.native;
}

TEST(ErrorMapPosix, NativeErrnoAsWin32Error) {
  const Case cases[] = {
      {ENOENT, 2}, {ENOTDIR, 2},  // no name to look at: a program that cannot be found
      {ELOOP, 3},  {EACCES, 5},       {EPERM, 5},   {EISDIR, 5},   {EEXIST, 183}, {ENOTEMPTY, 145},
      {EBUSY, 32}, {EROFS, 19},       {ENOSPC, 112}, {EDQUOT, 112}, {ENAMETOOLONG, 206},
      {EXDEV, 17}, {ENOMEM, 8},       {EAGAIN, 8},  {ENOEXEC, 193}, {EMFILE, 4},   {ENFILE, 4},
      {EINVAL, 87}, {ETIMEDOUT, 87},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::posix::win32_error_from_native(c.native), static_cast<std::uint32_t>(c.expected))
        << c.native;
}

TEST(ErrorMapPosix, MissingNamesByWhereTheyStop) {
  const std::string dir = testing_support::make_temp_dir("error_map");
  const std::string file = dir + "/plain";
  std::ofstream(file) << "x";
  struct NameCase {
    int native;
    std::string path;
    std::uint32_t expected;
  };
  const NameCase cases[] = {
      {ENOENT, dir + "/missing", 2},           // the folder is there, the file is not
      {ENOENT, dir + "/nowhere/missing", 3},   // the folder on the way is missing
      {ENOTDIR, file + "/below", 3},           // a file on the way, nothing at the end
      {ENOTDIR, dir, 3},                       // the name is a folder
      {ENOTDIR, file, 267},                    // a file where a folder was wanted
  };
  for (const NameCase& c : cases) {
    std::uint32_t error = 0;
    std::optional<plat::posix::NativePath> path = plat::posix::to_native(c.path.c_str(), &error);
    ASSERT_TRUE(path) << c.path;
    EXPECT_EQ(plat::posix::win32_error_from_native(c.native, &*path), c.expected) << c.path;
  }
}

}  // namespace
