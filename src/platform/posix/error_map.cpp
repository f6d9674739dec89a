// The Linux layer's half of the error map: the host's errno values as the
// Windows C run-time's errno values and as Win32 error codes.
#include <cerrno>
#include <iterator>

#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/posix/native.h"

namespace plat {

namespace {

struct Row {
  int native;
  int value;
};

int look_up(const Row* first, const Row* last, int native, int otherwise) {
  for (const Row* r = first; r != last; ++r)
    if (r->native == native) return r->value;
  return otherwise;
}

// Linux and the Windows C run-time agree on the numbers 1 to 34; beyond
// them, the Linux values that have a C run-time value of their own or of
// the nearest meaning. Anything else is EINVAL.
constexpr int kSharedErrnoLast = 34;
constexpr Row kNativeToCrt[] = {
    {EDEADLK, kEDEADLK}, {ENAMETOOLONG, kENAMETOOLONG}, {ENOLCK, kENOLCK},
    {ENOSYS, kENOSYS},   {ENOTEMPTY, kENOTEMPTY},       {EILSEQ, kEILSEQ},
    {ELOOP, kENOENT},    {EOVERFLOW, kEFBIG},           {EDQUOT, kENOSPC},
};

// A call on a name: where the Windows C run-time reports the failure
// otherwise than the general table.
constexpr Row kNameCallToCrt[] = {
    {ENOTDIR, kENOENT}, {ELOOP, kENOENT}, {EPERM, kEACCES}, {EISDIR, kEACCES},
};

// Linux errno values and the Win32 codes of the same failure (ENOENT and
// ENOTDIR depend on the name: see win32_error_from_native).
constexpr Row kNativeToWin32[] = {
    {ELOOP, kErrorPathNotFound},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EISDIR, kErrorAccessDenied},
    {EEXIST, kErrorAlreadyExists},
    {ENOTEMPTY, kErrorDirNotEmpty},
    {EBUSY, kErrorSharingViolation},
    {EROFS, kErrorWriteProtect},
    {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},
    {ENAMETOOLONG, kErrorFilenameExcedRange},
    {EXDEV, kErrorNotSameDevice},
    {ENOMEM, kErrorNotEnoughMemory},
    {EAGAIN, kErrorNotEnoughMemory},
    {ENOEXEC, kErrorBadExeFormat},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
};

}  // namespace

int errno_of_host_call() { return posix::crt_errno_from_native(errno); }

namespace posix {

int crt_errno_from_native(int native) {
  if (native >= 0 && native <= kSharedErrnoLast) return native;
  return look_up(std::begin(kNativeToCrt), std::end(kNativeToCrt), native, kEINVAL);
}

void set_errno_from_native() { set_errno(crt_errno_from_native(errno)); }

int crt_errno_for_name_call(int native) {
  return look_up(std::begin(kNameCallToCrt), std::end(kNameCallToCrt), native,
                 crt_errno_from_native(native));
}

std::uint32_t win32_error_from_native(int native, const NativePath* path) {
  if (native == ENOENT) {
    if (path == nullptr || is_directory(path->parent())) return kErrorFileNotFound;
    return kErrorPathNotFound;
  }
  if (native == ENOTDIR) {
    if (path == nullptr) return kErrorFileNotFound;
    return is_directory(*path) || !exists(*path) ? kErrorPathNotFound : kErrorDirectory;
  }
  return static_cast<std::uint32_t>(look_up(std::begin(kNativeToWin32), std::end(kNativeToWin32),
                                            native, static_cast<int>(kErrorInvalidParameter)));
}

}  // namespace posix

}  // namespace plat
