// The test programs' own use of the system, the same on Linux and Windows:
// the environment, scratch directories, files' status and the process's
// open handles.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// Sets or removes a variable of the process environment, as the C run-time
// and the system both see it.
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);

// Makes a new, empty directory under the system's temporary directory, its
// name beginning with prefix; returns its full path in the system's form.
std::string make_temp_dir(const std::string& prefix);

// A file's status as the system's C library reports it (stat on Linux, the
// C run-time's _stat64 on Windows), widened.
struct FileStatus {
  std::int64_t dev = 0, ino = 0, mode = 0, nlink = 0, uid = 0, gid = 0, rdev = 0;
  std::int64_t size = 0, atime = 0, mtime = 0, ctime = 0;
};
bool file_status(const std::string& path, FileStatus* out);
// The same of the file open on a descriptor (fstat, _fstat64).
bool file_status(int fd, FileStatus* out);

// How many descriptors (Linux) or handles (Windows) the process holds open.
int open_handles();

}  // namespace testing_support
