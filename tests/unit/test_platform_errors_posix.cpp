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

// One row per Linux errno value the layer's calls can give: the C run-time
// errno value it becomes, the Win32 code it becomes, and the errno value the
// C run-time's own map gives that code back (what a routine that calls the
// Win32 layer and maps its last error reports).
struct NativeCase {
  int native;
  int crt;
  std::uint32_t win32;
  int crt_of_win32;
};

const NativeCase kNativeCases[] = {
    {EPERM, 1, 5, 13},        {ENOENT, 2, 2, 2},         {ESRCH, 3, 87, 22},
    {EINTR, 4, 995, 22},      {EIO, 5, 31, 13},          {ENXIO, 6, 55, 22},
    {E2BIG, 7, 10, 7},        {ENOEXEC, 8, 193, 8},      {EBADF, 9, 6, 9},
    {ECHILD, 10, 128, 10},    {EAGAIN, 11, 8, 12},       {ENOMEM, 12, 8, 12},
    {EACCES, 13, 5, 13},      {EFAULT, 14, 998, 22},     {EBUSY, 16, 32, 13},
    {EEXIST, 17, 183, 17},    {EXDEV, 18, 17, 18},       {ENODEV, 19, 20, 13},
    {ENOTDIR, 20, 2, 2},      {EISDIR, 21, 5, 13},       {EINVAL, 22, 87, 22},
    {ENFILE, 23, 4, 24},      {EMFILE, 24, 4, 24},       {ENOTTY, 25, 1, 22},
    {ETXTBSY, 13, 32, 13},    {EFBIG, 27, 223, 22},      {ENOSPC, 28, 112, 28},
    {ESPIPE, 29, 132, 13},    {EROFS, 30, 19, 13},       {EMLINK, 31, 1142, 22},
    {EPIPE, 32, 109, 32},     {EDOM, 33, 87, 22},        {ERANGE, 34, 122, 22},
    {EDEADLK, 36, 1131, 22},  {ENAMETOOLONG, 38, 206, 2}, {ENOLCK, 39, 36, 13},
    {ENOSYS, 40, 120, 22},    {ENOTEMPTY, 41, 145, 41},  {ELOOP, 2, 3, 2},
    {EILSEQ, 42, 1113, 22},   {EOVERFLOW, 27, 223, 22},  {EDQUOT, 28, 112, 28},
    {EOPNOTSUPP, 40, 50, 22},
    // Values without a row: a failure below the program, errno EIO and
    // ERROR_GEN_FAILURE; among them 15 and 26, numbers the C run-time lacks.
    {ENOTBLK, 5, 31, 13},     {ETIMEDOUT, 5, 31, 13},    {ECONNREFUSED, 5, 31, 13},
    {ESTALE, 5, 31, 13},      {ENOMEDIUM, 5, 31, 13},    {-1, 5, 31, 13},
};

TEST(ErrorMapPosix, NativeErrnoBothWays) {
  for (const NativeCase& c : kNativeCases) {
    EXPECT_EQ(plat::posix::crt_errno_from_native(c.native), c.crt) << c.native;
    errno = c.native;
    EXPECT_EQ(plat::errno_of_host_call(), c.crt) << c.native;
    plat::posix::set_errno_from_native();
    EXPECT_EQ(plat::get_errno(), c.crt) << c.native;
    std::uint32_t win32 = plat::posix::win32_error_from_native(c.native);
    EXPECT_EQ(win32, c.win32) << c.native;
    EXPECT_EQ(plat::errno_for_win32_error(win32), c.crt_of_win32) << c.native;
  }
  EXPECT_EQ(plat::posix::crt_errno_from_native(0), 0);
}

// No failure of the host reads as a fault of the program's arguments unless
// it is one: of every Linux errno value, only EINVAL becomes errno EINVAL,
// and only EINVAL, EDOM (an argument out of range) and ESRCH (a process
// identifier that names none) become ERROR_INVALID_PARAMETER.
TEST(ErrorMapPosix, OnlyArgumentErrorsReadAsBadArguments) {
  for (int native = 1; native < 256; ++native) {
    bool argument = native == EINVAL || native == EDOM || native == ESRCH;
    EXPECT_EQ(plat::posix::crt_errno_from_native(native) == plat::kEINVAL, native == EINVAL) << native;
    EXPECT_EQ(plat::posix::win32_error_from_native(native) == plat::kErrorInvalidParameter, argument)
        << native;
  }
}

TEST(ErrorMapPosix, NameCallAsCrtErrno) {
  const Case cases[] = {{ENOTDIR, 2}, {ELOOP, 2},  {EPERM, 13},        {EISDIR, 13},
                        {ENOENT, 2},  {EACCES, 13}, {ENAMETOOLONG, 38}, {EXDEV, 18},
                        {EIO, 5},     {EROFS, 30},  {ETIMEDOUT, 5}};
  for (const Case& c : cases) EXPECT_EQ(plat::posix::crt_errno_for_name_call(c.native), c.expected) << c.native;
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
