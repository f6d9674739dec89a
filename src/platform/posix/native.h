// Helpers shared by the Linux implementation of the platform layer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <mutex>
#include <string>

namespace plat::posix {

// The lock held by every change the library makes to the process's
// environment, and by the few readers that need the whole environment to
// stand still while the C library reads it (the zone's TZ, a fork, the
// copy of the block). Readers of one variable (read_environment, getenv_s,
// GETENV through them) take no lock: they write no shared memory and never
// hold a change back (see environment.cpp).
std::mutex& environment_lock();

// The value of a variable of the POSIX environment, copied as it stood
// between two changes; false when it is not set.
bool read_environment(const char* name, std::string& value);

// The value of the first of the variables that is set and not empty, the
// way the C library chooses a locale category's variable (LC_ALL, then the
// category's own, then LANG); empty when none is.
std::string first_set_environment(std::initializer_list<const char*> names);

// ---- the Linux layer's error map (error_map.cpp) -----------------------------

// The Windows C run-time errno value for a Linux errno value: its own
// number, or the one of the nearest meaning; EIO for a value the map does
// not list (a failure below the program, not a fault of its arguments).
int crt_errno_from_native(int native);

// Sets the C run-time errno from the calling thread's Linux errno.
void set_errno_from_native();

// The C run-time errno for a Linux call on a name that failed with native,
// as the Windows C run-time reports the same failure: a missing folder on
// the way, or a loop, is ENOENT; a refused operation or a folder where a
// file was wanted is EACCES.
int crt_errno_for_name_call(int native);

// ---- names handed to the system ------------------------------------------

// A name in Linux's form, ready to be handed to the system. Callers give
// Windows names (backslashes, drive letters, trailing blanks); only their
// translation (to_native, full_native) makes a NativePath, and from one
// only the steps that keep a name native (an entry of a native directory,
// a name's folder). Every call of this layer that hands a caller's name to
// the system takes a NativePath, so that no such call can skip the
// translation: without it, it does not compile.
class NativePath {
 public:
  const char* c_str() const noexcept { return text_.c_str(); }
  const std::string& str() const noexcept { return text_; }

  // The entry name of this directory.
  NativePath entry(const std::string& name) const;
  // The folder part up to and including its last "/" ("./" for a bare name).
  NativePath folder() const;
  // The folder that holds it ("." for a bare name, "/" for the root's
  // entries).
  NativePath parent() const;
  // The same name, absolute: a relative one joined to the current
  // directory; false when the current directory cannot be found.
  bool make_absolute();

 private:
  explicit NativePath(std::string text) : text_(std::move(text)) {}
  friend std::optional<NativePath> to_native(const char* name, std::uint32_t* error);
  friend std::optional<NativePath> full_native(const char* name, std::uint32_t* error);
  std::string text_;
};

// The native form of a Windows name: backslashes become slashes, trailing
// blanks go, a drive letter becomes the directory that stands for it (and
// a name relative to a drive, that drive's current directory). Empty, with
// the Win32 error in *error, when the name is empty or names a drive that
// does not exist.
std::optional<NativePath> to_native(const char* name, std::uint32_t* error);

// The same made absolute against the current directory, with "." and ".."
// resolved by name as Windows resolves them.
std::optional<NativePath> full_native(const char* name, std::uint32_t* error);

// The Win32 error code for a Linux call that failed with native. Given the
// native path the call was given, a missing name is ERROR_FILE_NOT_FOUND when
// its folder exists and ERROR_PATH_NOT_FOUND when not, and ENOTDIR is
// ERROR_DIRECTORY for a file used as a folder at the name's end; without a
// path (a program that cannot be started) both are ERROR_FILE_NOT_FOUND.
// A value the map does not list is ERROR_GEN_FAILURE.
std::uint32_t win32_error_from_native(int native, const NativePath* path = nullptr);

// ---- names (filesystem.cpp) ------------------------------------------------
bool exists(const NativePath& path);
bool is_directory(const NativePath& path);

}  // namespace plat::posix
