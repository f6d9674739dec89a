// Every translation between the library's error numbers, in one place: the
// Win32 last-error code of a failed call into the errno value the C run-time
// reports for it, as the families need. (The Linux layer's own translations,
// from the host's errno, are declared with it in platform/posix/native.h and
// live beside these in platform/posix/error_map.cpp.)
#pragma once

#include <cstdint>

namespace plat {

// The errno value for a Win32 error code, as the C run-time maps the code of
// a failed call: ERROR_FILE_NOT_FOUND and its kind are ENOENT, ERROR_ACCESS_DENIED
// and the sharing and locking codes EACCES, ..., anything unknown EINVAL.
int errno_for_win32_error(std::uint32_t code);

// Sets errno from the calling thread's Win32 last error, as the C run-time
// maps it (errno_for_win32_error).
void set_errno_from_last_error();

// The errno value of a directory search (FindFirstFileA, FindNextFileA) that
// stopped with a Win32 error: ENOENT for a missing file or folder and for the
// end of the entries, ENOMEM for no memory, EINVAL for anything else.
int errno_for_search_error(std::uint32_t code);

// The errno value of a C run-time call whose name could not be made into a
// name of the system: EINVAL for an unusable name (ERROR_INVALID_PARAMETER),
// ENOENT for one that leads nowhere.
int errno_for_name_error(std::uint32_t code);

// The errno value, in the C run-time's numbers, that the host C library left
// after a failed call of its own (a stream's flush).
int errno_of_host_call();

}  // namespace plat
