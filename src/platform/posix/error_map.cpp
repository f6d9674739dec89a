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

// Every Linux errno value the layer's calls can give, with the Windows C
// run-time errno value and the Win32 code that Windows and its C run-time
// report for the same failure. Linux and the C run-time share the numbers
// 1 to 34 except 15 and 26, which the C run-time does not have; a Linux
// value without a C run-time value of its own takes the one of the nearest
// meaning (a loop in a name: ENOENT, as for a name that leads nowhere; a
// value too large for its type: EFBIG; a quota: ENOSPC; an operation the
// file system does not support: ENOSYS). ENOENT and ENOTDIR have a Win32
// code by the name that failed (win32_error_from_native); their rows give
// the code for a call without a name.
struct NativeRow {
  int native;
  int crt;
  std::uint32_t win32;
};
constexpr NativeRow kNativeErrors[] = {
    {EPERM, kEPERM, kErrorAccessDenied},
    {ENOENT, kENOENT, kErrorFileNotFound},
    // OpenProcess's answer for an identifier that no process has.
    {ESRCH, kESRCH, kErrorInvalidParameter},
    // Windows has no interrupted calls; an I/O call cut short is aborted.
    {EINTR, kEINTR, kErrorOperationAborted},
    // The disk or the device failed: what Windows reports for a device
    // that does not work, not that the program's argument was wrong.
    {EIO, kEIO, kErrorGenFailure},
    {ENXIO, kENXIO, kErrorDevNotExist},
    // The code that the C run-time's map turns into E2BIG.
    {E2BIG, kE2BIG, kErrorBadEnvironment},
    {ENOEXEC, kENOEXEC, kErrorBadExeFormat},
    {EBADF, kEBADF, kErrorInvalidHandle},
    {ECHILD, kECHILD, kErrorWaitNoChildren},
    // A resource that is short for now (a process slot, memory for it).
    {EAGAIN, kEAGAIN, kErrorNotEnoughMemory},
    {ENOMEM, kENOMEM, kErrorNotEnoughMemory},
    {EACCES, kEACCES, kErrorAccessDenied},
    {EFAULT, kEFAULT, kErrorNoaccess},
    {EBUSY, kEBUSY, kErrorSharingViolation},
    {EEXIST, kEEXIST, kErrorAlreadyExists},
    {EXDEV, kEXDEV, kErrorNotSameDevice},
    {ENODEV, kENODEV, kErrorBadUnit},
    {ENOTDIR, kENOTDIR, kErrorFileNotFound},
    // Windows refuses to open or delete a directory as a file.
    {EISDIR, kEISDIR, kErrorAccessDenied},
    {EINVAL, kEINVAL, kErrorInvalidParameter},
    {ENFILE, kENFILE, kErrorTooManyOpenFiles},
    {EMFILE, kEMFILE, kErrorTooManyOpenFiles},
    {ENOTTY, kENOTTY, kErrorInvalidFunction},
    // A program that runs cannot be written: Windows says it is in use.
    {ETXTBSY, kEACCES, kErrorSharingViolation},
    {EFBIG, kEFBIG, kErrorFileTooLarge},
    {ENOSPC, kENOSPC, kErrorDiskFull},
    {ESPIPE, kESPIPE, kErrorSeekOnDevice},
    {EROFS, kEROFS, kErrorWriteProtect},
    {EMLINK, kEMLINK, kErrorTooManyLinks},
    // The code that the C run-time's map turns into EPIPE.
    {EPIPE, kEPIPE, kErrorBrokenPipe},
    {EDOM, kEDOM, kErrorInvalidParameter},
    {ERANGE, kERANGE, kErrorInsufficientBuffer},
    {EDEADLK, kEDEADLK, kErrorPossibleDeadlock},
    {ENAMETOOLONG, kENAMETOOLONG, kErrorFilenameExcedRange},
    // The lock table is full.
    {ENOLCK, kENOLCK, kErrorSharingBufferExceeded},
    {ENOSYS, kENOSYS, kErrorCallNotImplemented},
    {ENOTEMPTY, kENOTEMPTY, kErrorDirNotEmpty},
    {ELOOP, kENOENT, kErrorPathNotFound},
    {EILSEQ, kEILSEQ, kErrorNoUnicodeTranslation},
    {EOVERFLOW, kEFBIG, kErrorFileTooLarge},
    // Windows reports a user's disk quota as a full disk.
    {EDQUOT, kENOSPC, kErrorDiskFull},
    {EOPNOTSUPP, kENOSYS, kErrorNotSupported},
};

// A value the table does not list (a network file system's timeout, a
// stale handle, a medium that is gone, ...) is a failure below the program,
// not a fault of its arguments: errno EIO and ERROR_GEN_FAILURE, the code
// with which Windows reports a device that failed unexpectedly. (EINVAL and
// ERROR_INVALID_PARAMETER would send the program looking for a mistake in
// its own call.)
constexpr int kUnlistedCrt = kEIO;
constexpr std::uint32_t kUnlistedWin32 = kErrorGenFailure;

const NativeRow* native_row(int native) {
  for (const NativeRow& r : kNativeErrors)
    if (r.native == native) return &r;
  return nullptr;
}

// A call on a name: where the Windows C run-time reports the failure
// otherwise than the general table.
constexpr Row kNameCallToCrt[] = {
    {ENOTDIR, kENOENT}, {ELOOP, kENOENT}, {EPERM, kEACCES}, {EISDIR, kEACCES},
};

}  // namespace

int errno_of_host_call() { return posix::crt_errno_from_native(errno); }

namespace posix {

int crt_errno_from_native(int native) {
  if (native == 0) return 0;
  const NativeRow* r = native_row(native);
  return r != nullptr ? r->crt : kUnlistedCrt;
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
  const NativeRow* r = native_row(native);
  return r != nullptr ? r->win32 : kUnlistedWin32;
}

}  // namespace posix

}  // namespace plat
