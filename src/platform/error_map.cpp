/*
 * Turns Win32 last-error codes into the C run-time's errno values by searching constant tables.
 * errno_for_win32_error tries the exact-code table, then the inclusive code ranges, then falls
 * back to EINVAL; set_errno_from_last_error applies it to the calling thread's last error.
 * Directory searches use their own smaller table, and name failures choose only between EINVAL and
 * ENOENT.
 */
#include "platform/error_map.h"

#include <iterator>

#include "platform/errors.h"

namespace plat {

namespace {

struct Row {
  std::uint32_t code;
  int errno_value;
};

// Win32 error codes and the errno values the C run-time gives them.
constexpr Row kWin32ToErrno[] = {
    {kErrorInvalidFunction, kEINVAL},
    {kErrorFileNotFound, kENOENT},
    {kErrorPathNotFound, kENOENT},
    {kErrorTooManyOpenFiles, kEMFILE},
    {kErrorAccessDenied, kEACCES},
    {kErrorInvalidHandle, kEBADF},
    {kErrorArenaTrashed, kENOMEM},
    {kErrorNotEnoughMemory, kENOMEM},
    {kErrorInvalidBlock, kENOMEM},
    {kErrorBadEnvironment, kE2BIG},
    {kErrorBadFormat, kENOEXEC},
    {kErrorInvalidAccess, kEINVAL},
    {kErrorInvalidData, kEINVAL},
    {kErrorInvalidDrive, kENOENT},
    {kErrorCurrentDirectory, kEACCES},
    {kErrorNotSameDevice, kEXDEV},
    {kErrorNoMoreFiles, kENOENT},
    {kErrorLockViolation, kEACCES},
    {kErrorBadNetpath, kENOENT},
    {kErrorNetworkAccessDenied, kEACCES},
    {kErrorBadNetName, kENOENT},
    {kErrorFileExists, kEEXIST},
    {kErrorCannotMake, kEACCES},
    {kErrorFailI24, kEACCES},
    {kErrorInvalidParameter, kEINVAL},
    {kErrorNoProcSlots, kEAGAIN},
    {kErrorDriveLocked, kEACCES},
    {kErrorBrokenPipe, kEPIPE},
    {kErrorDiskFull, kENOSPC},
    {kErrorInvalidTargetHandle, kEBADF},
    {kErrorWaitNoChildren, kECHILD},
    {kErrorChildNotComplete, kECHILD},
    {kErrorDirectAccessHandle, kEBADF},
    {kErrorNegativeSeek, kEINVAL},
    {kErrorSeekOnDevice, kEACCES},
    {kErrorDirNotEmpty, kENOTEMPTY},
    {kErrorNotLocked, kEACCES},
    {kErrorBadPathname, kENOENT},
    {kErrorMaxThrdsReached, kEAGAIN},
    {kErrorLockFailed, kEACCES},
    {kErrorAlreadyExists, kEEXIST},
    {kErrorFilenameExcedRange, kENOENT},
    {kErrorNestingNotAllowed, kEAGAIN},
    {kErrorNotEnoughQuota, kENOMEM},
};

// Ranges of codes that map as one: the write-protect to sharing-buffer
// codes (disk and sharing failures), and the codes of a program's image
// that cannot be loaded.
struct Range {
  std::uint32_t first, last;
  int errno_value;
};
constexpr Range kWin32RangesToErrno[] = {
    {kErrorWriteProtect, kErrorSharingBufferExceeded, kEACCES},
    {kErrorInvalidStartingCodeseg, kErrorInfloopInRelocChain, kENOEXEC},
};

// A directory search's stopping codes.
constexpr Row kSearchToErrno[] = {
    {kErrorFileNotFound, kENOENT},
    {kErrorPathNotFound, kENOENT},
    {kErrorNoMoreFiles, kENOENT},
    {kErrorNotEnoughMemory, kENOMEM},
};

// Linear scan of [first, last): the first row with a matching code gives the result, else
// otherwise. For example, code 18 in kSearchToErrno gives ENOENT.
int look_up(const Row* first, const Row* last, std::uint32_t code, int otherwise) {
  for (const Row* r = first; r != last; ++r)
    if (r->code == code) return r->errno_value;
  return otherwise;
}

}  // namespace

int errno_for_win32_error(std::uint32_t code) {
  // -1 marks "not in the table" because every errno value in the rows is positive.
  constexpr int kNotListed = -1;
  int value = look_up(std::begin(kWin32ToErrno), std::end(kWin32ToErrno), code, kNotListed);
  if (value != kNotListed) return value;
  // Ranges are tried only after the exact table, and both ends count. For example, code 32
  // (sharing violation) has no row of its own, lies in 19..36 and gives EACCES; code 1004 matches
  // nothing and gives EINVAL.
  for (const Range& r : kWin32RangesToErrno)
    if (code >= r.first && code <= r.last) return r.errno_value;
  return kEINVAL;
}

// Reads the last error at the moment of the call, so it must run before another platform call can
// overwrite that code.
void set_errno_from_last_error() { set_errno(errno_for_win32_error(GetLastError())); }

int errno_for_search_error(std::uint32_t code) {
  // Differs from the general map: ERROR_ACCESS_DENIED gives EINVAL here, not EACCES.
  return look_up(std::begin(kSearchToErrno), std::end(kSearchToErrno), code, kEINVAL);
}

int errno_for_name_error(std::uint32_t code) {
  // Every other code, known or not, gives ENOENT.
  return code == kErrorInvalidParameter ? kEINVAL : kENOENT;
}

}  // namespace plat
