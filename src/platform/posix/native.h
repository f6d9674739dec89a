// Helpers shared by the Linux implementation of the platform layer.
#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>

namespace plat::posix {

// The lock around every access of the library to the process's
// environment: shared to read it, exclusive to change it.
std::shared_mutex& environment_lock();

// The value of a variable of the POSIX environment, copied under the
// environment lock; false when it is not set.
bool read_environment(const char* name, std::string& value);

// ---- the Linux layer's error map (error_map.cpp) -----------------------------

// The Windows C run-time errno value for a Linux errno value.
int crt_errno_from_native(int native);

// Sets the C run-time errno from the calling thread's Linux errno.
void set_errno_from_native();

// The C run-time errno for a Linux call on a name that failed with native,
// as the Windows C run-time reports the same failure: a missing folder on
// the way, or a loop, is ENOENT; a refused operation or a folder where a
// file was wanted is EACCES.
int crt_errno_for_name_call(int native);

// The Win32 error code for a Linux call that failed with native. Given the
// native path the call was given, a missing name is ERROR_FILE_NOT_FOUND when
// its folder exists and ERROR_PATH_NOT_FOUND when not, and ENOTDIR is
// ERROR_DIRECTORY for a file used as a folder at the name's end; without a
// path (a program that cannot be started) both are ERROR_FILE_NOT_FOUND.
std::uint32_t win32_error_from_native(int native, const std::string* path = nullptr);

// ---- names (filesystem.cpp) ------------------------------------------------
bool exists(const std::string& path);
bool is_directory(const std::string& path);
// The folder that holds path ("." for a bare name, "/" for the root's entries).
std::string parent_of(const std::string& path);

}  // namespace plat::posix
