// Directories, drives and paths: the access test, the current directory and
// drive, drive lists and sizes, making and removing directories, and the
// splitting of path names.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "dravport.h"
#include "files/fortran_strings.h"
#include "frame/abi.h"
#include "platform/environment.h"
#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/filesystem.h"

using dravport::abi::charlen;
namespace files = dravport::files;

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool is_sep(char c) { return c == '\\' || c == '/'; }

// A zero-terminated copy of all the characters of a CHARACTER argument,
// trailing blanks included (null when there is no memory).
files::CharBlock whole_copy(const char* text, charlen len) {
  files::CharBlock copy = files::allocate_zeroed(len + 1);
  if (copy != nullptr && len) std::memcpy(copy.get(), text, len);
  return copy;
}

// The drive whose root holds a directory the platform reported: the letter
// of a name that begins with one, otherwise the drive whose root (as a full
// path) is the longest one the directory lies under; 0 for none.
char drive_letter_of(const char* dir) {
  if (std::isalpha(static_cast<unsigned char>(dir[0])) && dir[1] == ':') return upper(dir[0]);
  std::uint32_t mask = plat::GetLogicalDrives();
  char best = 0;
  std::size_t best_len = 0;
  std::size_t dir_len = std::strlen(dir);
  for (int i = 0; i < 26; ++i) {
    if (!(mask & (1u << i))) continue;
    char name[] = {static_cast<char>('A' + i), ':', '\\', '\0'};
    char root[plat::kMaxPath];
    std::uint32_t n = plat::GetFullPathNameA(name, sizeof root, root, nullptr);
    if (n == 0 || n >= sizeof root) continue;
    while (n > 1 && is_sep(root[n - 1])) --n;  // the root without its separator
    bool inside = (n == 1 && is_sep(root[0])) ||
                  (dir_len >= n && std::strncmp(dir, root, n) == 0 && (dir_len == n || is_sep(dir[n])));
    if (inside && (best == 0 || n > best_len)) {
      best = static_cast<char>('A' + i);
      best_len = n;
    }
  }
  return best;
}

// The shared body of the two drive-size routines: the drive's cluster size
// and counts, or false (errno set) when they cannot be had.
bool drive_size(const char* drive, charlen drive_len, std::uint32_t* cluster_bytes,
                std::uint32_t* total_clusters, std::uint32_t* free_clusters) {
  const char* root = nullptr;
  char letter_root[4] = {0, ':', '\\', '\0'};
  files::CharBlock trimmed;
  char first = upper(drive[0]);
  if (first == ' ') {
    root = nullptr;
  } else if (first >= 'A' && first <= 'Z') {
    letter_root[0] = first;
    root = letter_root;
  } else if (is_sep(first) && drive_len >= 2 && drive[1] == first) {
    trimmed = files::trim_to_cstring(drive, drive_len);
    if (trimmed == nullptr) return false;
    root = trimmed.get();
  } else {
    plat::set_errno(plat::kEINVAL);
    return false;
  }
  std::uint32_t sectors = 0, bytes = 0;
  bool ok = plat::GetDiskFreeSpaceA(root, &sectors, &bytes, free_clusters, total_clusters);
  if (!ok) {
    // A drive that is not there says ENOENT through the map; one that is
    // and cannot be measured (no permission, a failing disk) says why.
    plat::set_errno_from_last_error();
    return false;
  }
  *cluster_bytes = sectors * bytes;
  return true;
}

// The two drive-size routines: the sizes in INTEGER*4 (formed in 32 bits,
// so that a larger drive wraps) or INTEGER*8 (the cluster size widened).
template <class Size>
std::int32_t drive_sizes(const char* drive, Size* total, Size* avail, charlen len) {
  if (avail == nullptr || total == nullptr || drive == nullptr || len < 1) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  plat::set_errno(0);
  *total = -1;
  *avail = -1;
  std::uint32_t cluster = 0, clusters = 0, free_clusters = 0;
  if (!drive_size(drive, len, &cluster, &clusters, &free_clusters)) return 0;
  if constexpr (sizeof(Size) == 4) {
    *total = static_cast<Size>(cluster * clusters);
    *avail = static_cast<Size>(cluster * free_clusters);
  } else {
    *total = static_cast<Size>(std::uint64_t{cluster} * clusters);
    *avail = static_cast<Size>(std::uint64_t{cluster} * free_clusters);
  }
  return 1;
}

// MAKEDIRQQ and DELDIRQQ: one Win32 call on the trimmed name.
std::int32_t on_trimmed_name(const char* dir, charlen len, bool (*call)(const char*)) {
  files::CharBlock name = files::trim_to_cstring(dir, len);
  if (name == nullptr) return 0;
  plat::set_errno(0);
  bool ok = call(name.get());
  if (!ok) plat::set_errno_from_last_error();
  return ok ? 1 : 0;
}

bool create_directory(const char* name) { return plat::CreateDirectoryA(name, nullptr); }

// The current directory when a call began, to which it returns unless the
// call forgets it: on every way out, a failure reported or running out of
// memory (an exception on its way to the entry point's guard). Returning
// keeps the failure's last error. When the directory cannot be read (Linux
// lets a program stay in a directory that was removed) there is no way
// back, and none is needed unless a later step fails.
class DirectoryToReturnTo {
 public:
  DirectoryToReturnTo() {
    std::uint32_t need = plat::GetCurrentDirectoryA(0, nullptr);
    if (need == 0) {
      unreadable();
      return;
    }
    dir_ = files::allocate(need);
    if (dir_ == nullptr) {
      plat::set_errno(plat::kENOMEM);
      no_memory_ = true;
      return;
    }
    std::uint32_t got = plat::GetCurrentDirectoryA(need, dir_.get());
    if (got == 0) unreadable();
    if (got == 0 || got >= need || !names_itself(dir_.get(), got)) dir_.reset();
  }
  ~DirectoryToReturnTo() {
    if (dir_ == nullptr) return;
    std::uint32_t cause = plat::GetLastError();
    try {
      plat::SetCurrentDirectoryA(dir_.get());
    } catch (...) {
      // No memory to go back with: the failure is reported all the same.
    }
    plat::SetLastError(cause);
  }
  DirectoryToReturnTo(const DirectoryToReturnTo&) = delete;
  DirectoryToReturnTo& operator=(const DirectoryToReturnTo&) = delete;

  // False when there was no memory to keep the directory (errno 12), or it
  // could not be read (errno from the system's cause).
  bool saved() const { return !no_memory_ && !no_way_back_; }
  // The call completed: stay where it went.
  void forget() { dir_.reset(); }

 private:
  // The current directory could not be read. One that has been removed has
  // no way back, and the change goes on without one; one that is there
  // (no permission on a parent, no memory) fails the change before it is
  // made, as a later failure could not undo it.
  void unreadable() {
    std::uint32_t cause = plat::GetLastError();
    if (cause == plat::kErrorFileNotFound || cause == plat::kErrorPathNotFound) return;
    plat::set_errno_from_last_error();
    no_way_back_ = true;
  }

  // Whether the directory's name, handed back to the system, names it
  // again: not so for a Linux directory whose name ends in a blank or holds
  // a backslash, which a name handed in loses or reads as a separator (the
  // call would go back somewhere else).
  static bool names_itself(const char* dir, std::uint32_t len) {
    files::CharBlock full = files::allocate(len + 1);
    if (full == nullptr) return false;
    std::uint32_t n = plat::GetFullPathNameA(dir, len + 1, full.get(), nullptr);
    return n == len && std::memcmp(full.get(), dir, len) == 0;
  }

  files::CharBlock dir_;
  bool no_memory_ = false;
  bool no_way_back_ = false;
};

}  // namespace

namespace unguarded {
std::int32_t ACCESS(const char* name, const char* mode, charlen name_len,
                                   charlen mode_len) {
  if (name == nullptr || mode == nullptr || name_len < 1 || mode_len < 1) {
    plat::set_errno(plat::kENOENT);
    return plat::kENOENT;
  }
  int mask = 0;
  bool execute = false;
  for (charlen i = 0; i < mode_len; ++i) {
    switch (std::tolower(static_cast<unsigned char>(mode[i]))) {
      case 'r': mask += 4; break;
      case 'w': mask += 2; break;
      case 'x':
        mask = 0;
        execute = true;
        break;
      case ' ': break;
      default: plat::set_errno(plat::kEINVAL); return plat::kEINVAL;
    }
  }
  if (dravport::abi::cut_by_zero(name, name_len)) {
    plat::set_errno(plat::kEINVAL);
    return plat::kEINVAL;
  }
  files::CharBlock copy = whole_copy(name, name_len);
  if (copy == nullptr) return plat::kENOMEM;
  // The file is tested by its own name; the lower-cased name serves only
  // the test of the executable extensions.
  std::int32_t result = 0;
  if (plat::_access(copy.get(), mask) == -1) {
    result = plat::get_errno() == plat::kEACCES ? plat::kEACCES : plat::kENOENT;
  } else if (execute) {
    for (char* p = copy.get(); *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    static const char* const kExtensions[] = {".com", ".exe", ".bat", ".cmd", ".csh", ".ksh", ".pl"};
    bool found = false;
    for (const char* ext : kExtensions) found = found || std::strstr(copy.get(), ext) != nullptr;
    if (!found) {
      plat::set_errno(plat::kEACCES);
      result = plat::kEACCES;
    }
  }
  return result;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t CHDIR(const char* dir, charlen len) {
  if (dir == nullptr || len < 1) return 2;
  if (dravport::abi::cut_by_zero(dir, len)) {
    plat::set_errno(plat::kEINVAL);
    return -1;
  }
  files::CharBlock copy = whole_copy(dir, len);
  if (copy == nullptr) return plat::kENOENT;
  return plat::_chdir(copy.get());
}
}  // namespace unguarded

namespace unguarded {
std::int32_t GETCWD(char* dir, charlen len) {
  if (dir == nullptr || len < 1) return 2;
  std::memset(dir, ' ', len);
  int maxlen = len < static_cast<charlen>(INT_MAX) ? static_cast<int>(len + 1) : INT_MAX;
  // The run-time refuses (errno 34) a directory longer than dir.
  char local[plat::kMaxPath];
  bool fits = static_cast<std::size_t>(maxlen) <= sizeof local;
  char* text = plat::_getcwd(fits ? local : nullptr, maxlen);
  if (text == nullptr) return plat::get_errno();
  // Beyond the local buffer, the run-time's own block.
  files::CharBlock allocated(fits ? nullptr : text);
  std::size_t n = std::strlen(text);
  std::memcpy(dir, text, n <= len ? n : len);
  return 0;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t CHANGEDIRQQ(const char* dir, charlen len) {
  files::CharBlock name = files::trim_to_cstring(dir, len);
  if (name == nullptr) return 0;
  plat::set_errno(0);
  // All or nothing: the steps after the change (reading the new directory
  // back, remembering it for its drive) can fail, on Linux because it takes
  // a directory longer than the 260-byte buffer (Windows refuses to make one
  // current), or for want of memory; the call then goes back where it began
  // before it reports the failure.
  DirectoryToReturnTo way_back;
  if (!way_back.saved()) return 0;
  if (!plat::SetCurrentDirectoryA(name.get())) {
    way_back.forget();  // still there
    plat::set_errno_from_last_error();
    return 0;
  }
  char current[plat::kMaxPath];
  bool done = false;
  if (std::uint32_t n = plat::GetCurrentDirectoryA(sizeof current, current); n == 0 || n >= sizeof current) {
    // Changed, but the new directory does not fit the buffer.
    if (n != 0) plat::SetLastError(plat::kErrorFilenameExcedRange);
  } else if (is_sep(current[0]) && current[1] == current[0]) {
    done = true;  // a network name: no drive to remember it for
  } else if (char letter = drive_letter_of(current); letter == 0) {
    done = true;  // outside every drive
  } else {
    char variable[] = {'=', letter, ':', '\0'};
    done = plat::SetEnvironmentVariableA(variable, current);
  }
  if (done) {
    way_back.forget();
    return 1;
  }
  plat::set_errno_from_last_error();
  return 0;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t CHANGEDRIVEQQ(const char* drive, charlen len) {
  if (drive == nullptr || len < 1) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  plat::set_errno(0);
  char letter = upper(drive[0]);
  if (letter < 'A' || letter > 'Z') {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  char name[] = {letter, ':', '\0'};
  if (!plat::SetCurrentDirectoryA(name)) {
    plat::set_errno_from_last_error();
    return 0;
  }
  return 1;
}
}  // namespace unguarded

namespace unguarded {
std::int32_t GETDRIVEDIRQQ(char* drivedir, charlen len) {
  if (drivedir == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  std::uint32_t size = len < plat::kMaxPath - 1 ? static_cast<std::uint32_t>(len + 1) : plat::kMaxPath;
  files::CharBlock work = files::allocate(size);
  if (work == nullptr) {
    std::memset(drivedir, ' ', len);
    return 0;
  }
  plat::set_errno(0);
  std::uint32_t result = 0;
  unsigned char first = len ? static_cast<unsigned char>(drivedir[0]) : 0;
  if (first == ' ') {
    result = plat::GetCurrentDirectoryA(size, work.get());
    if (result == 0) plat::set_errno_from_last_error();
  } else if (std::isalpha(first)) {
    char root[] = {upper(static_cast<char>(first)), ':', '\\', '.', '\0'};
    std::uint32_t type = plat::GetDriveTypeA(root);
    if (type == plat::kDriveUnknown || type == plat::kDriveNoRootDir) {
      plat::set_errno(plat::kEACCES);
    } else {
      char current[] = {root[0], ':', '.', '\0'};
      result = plat::GetFullPathNameA(current, size, work.get(), nullptr);
      if (result == 0) plat::set_errno_from_last_error();
    }
  } else {
    plat::set_errno(plat::kEINVAL);
  }
  if (result >= size) {
    // Longer than the work buffer: the size it needs, and nothing copied.
    std::memset(drivedir, ' ', len);
    plat::set_errno(plat::kERANGE);
  } else {
    files::copy_to_fortran(drivedir, work.get(), len, result);
  }
  return static_cast<std::int32_t>(result);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t GETDRIVESIZEQQ(const char* drive, std::int32_t* total,
                                           std::int32_t* avail, charlen len) {
  return drive_sizes(drive, total, avail, len);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t GETDRIVESIZEQQI8(const char* drive, std::int64_t* total,
                                             std::int64_t* avail, charlen len) {
  return drive_sizes(drive, total, avail, len);
}
}  // namespace unguarded

namespace unguarded {
void GETDRIVESQQ(char* drives, charlen len) {
  if (drives == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return;
  }
  plat::set_errno(0);
  std::uint32_t mask = plat::GetLogicalDrives();
  for (charlen i = 0; i < len; ++i)
    drives[i] = i < 32 && (mask & (1u << i)) ? static_cast<char>('A' + i) : ' ';
}
}  // namespace unguarded

namespace unguarded {
std::int32_t MAKEDIRQQ(const char* dir, charlen len) {
  return on_trimmed_name(dir, len, create_directory);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t DELDIRQQ(const char* dir, charlen len) {
  return on_trimmed_name(dir, len, plat::RemoveDirectoryA);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t SPLITPATHQQ(const char* path, char* drive, char* dir, char* name,
                                        char* ext, charlen path_len, charlen drive_len,
                                        charlen dir_len, charlen name_len, charlen ext_len) {
  struct Out {
    char* p;
    charlen len;
  };
  for (Out o : {Out{drive, drive_len}, Out{dir, dir_len}, Out{name, name_len}, Out{ext, ext_len}})
    if (o.p) std::memset(o.p, ' ', o.len);
  // Taken apart here, not handed to the system: a zero byte ends it.
  files::CharBlock copy = files::trim_to_cstring(path, path_len, files::InnerZero::kept);
  if (copy == nullptr) return 0;
  plat::set_errno(0);
  std::size_t n = std::strlen(copy.get());
  char* p = copy.get();
  if (n >= 2 && copy[1] == ':') {
    char text[] = {copy[0], ':', '\0'};
    if (drive) files::copy_to_fortran(drive, text, drive_len, 2);
    n -= 2;
    p += 2;
  }
  char* s = nullptr;
  for (char* q = p; *q; ++q)
    if (is_sep(*q)) s = q;
  char* d = std::strrchr(p, '.');
  if (d != nullptr && (s == nullptr || d > s)) {
    std::size_t k = std::strlen(d);
    files::copy_to_fortran(ext, d, ext_len, k);
    n -= k;
    *d = '\0';
  }
  std::int32_t result = 0;
  if (s != nullptr) {
    std::size_t m = std::strlen(s + 1);
    files::copy_to_fortran(name, s + 1, name_len, m);
    s[1] = '\0';
    files::copy_to_fortran(dir, p, dir_len, std::strlen(p));
    result = static_cast<std::int32_t>(n - m);
  } else {
    files::copy_to_fortran(name, p, name_len, std::strlen(p));
  }
  return result;
}

// The full path of name into path, blank-filled. Returns its length; 0 when
// the name cannot be resolved (errno from the system's error) or its full
// path does not fit (path blank, errno 34).
std::int32_t FULLPATHQQ(const char* name, char* path, charlen name_len, charlen path_len) {
  if (path == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  std::memset(path, ' ', path_len);
  files::CharBlock copy = files::trim_to_cstring(name, name_len);
  if (copy == nullptr) return 0;
  plat::set_errno(0);
  std::uint32_t size = plat::GetFullPathNameA(copy.get(), 0, nullptr, nullptr);
  if (size == 0) {
    plat::set_errno_from_last_error();
    return 0;
  }
  files::CharBlock full = files::allocate(size);
  if (full == nullptr) return 0;
  std::uint32_t got = plat::GetFullPathNameA(copy.get(), size, full.get(), nullptr);
  if (got == 0 || got >= size) {
    plat::set_errno_from_last_error();
    return 0;
  }
  if (files::copy_to_fortran(path, full.get(), path_len, got) != got || got > path_len) return 0;
  return static_cast<std::int32_t>(got);
}

}  // namespace unguarded

// ---- the entry points: no C++ exception leaves them (frame/abi.h) ----------

DRAVPORT_ENTRY std::int32_t ACCESS(const char* name, const char* mode, charlen name_len,
                                   charlen mode_len) {
  return dravport::abi::guarded<std::int32_t>(
      plat::kENOMEM, [&] { return unguarded::ACCESS(name, mode, name_len, mode_len); });
}

DRAVPORT_ENTRY std::int32_t CHDIR(const char* dir, charlen len) {
  return dravport::abi::guarded<std::int32_t>(-1, [&] { return unguarded::CHDIR(dir, len); });
}

DRAVPORT_ENTRY std::int32_t GETCWD(char* dir, charlen len) {
  return dravport::abi::guarded<std::int32_t>(plat::kENOMEM,
                                              [&] { return unguarded::GETCWD(dir, len); });
}

DRAVPORT_ENTRY std::int32_t CHANGEDIRQQ(const char* dir, charlen len) {
  return dravport::abi::guarded<std::int32_t>(0, [&] { return unguarded::CHANGEDIRQQ(dir, len); });
}

DRAVPORT_ENTRY std::int32_t CHANGEDRIVEQQ(const char* drive, charlen len) {
  return dravport::abi::guarded<std::int32_t>(0,
                                              [&] { return unguarded::CHANGEDRIVEQQ(drive, len); });
}

DRAVPORT_ENTRY std::int32_t GETDRIVEDIRQQ(char* drivedir, charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::GETDRIVEDIRQQ(drivedir, len); });
}

DRAVPORT_ENTRY std::int32_t GETDRIVESIZEQQ(const char* drive, std::int32_t* total,
                                           std::int32_t* avail, charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::GETDRIVESIZEQQ(drive, total, avail, len); });
}

DRAVPORT_ENTRY std::int32_t GETDRIVESIZEQQI8(const char* drive, std::int64_t* total,
                                             std::int64_t* avail, charlen len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::GETDRIVESIZEQQI8(drive, total, avail, len); });
}

DRAVPORT_ENTRY void GETDRIVESQQ(char* drives, charlen len) {
  dravport::abi::guarded_call([&] { unguarded::GETDRIVESQQ(drives, len); },
                              [&] { dravport::abi::blank_fill(drives, len); });
}

DRAVPORT_ENTRY std::int32_t MAKEDIRQQ(const char* dir, charlen len) {
  return dravport::abi::guarded<std::int32_t>(0, [&] { return unguarded::MAKEDIRQQ(dir, len); });
}

DRAVPORT_ENTRY std::int32_t DELDIRQQ(const char* dir, charlen len) {
  return dravport::abi::guarded<std::int32_t>(0, [&] { return unguarded::DELDIRQQ(dir, len); });
}

DRAVPORT_ENTRY std::int32_t SPLITPATHQQ(const char* path, char* drive, char* dir, char* name,
                                        char* ext, charlen path_len, charlen drive_len,
                                        charlen dir_len, charlen name_len, charlen ext_len) {
  return dravport::abi::guarded<std::int32_t>(0, [&] {
    return unguarded::SPLITPATHQQ(path, drive, dir, name, ext, path_len, drive_len, dir_len,
                                  name_len, ext_len);
  });
}

DRAVPORT_ENTRY std::int32_t FULLPATHQQ(const char* name, char* path, charlen name_len, charlen path_len) {
  return dravport::abi::guarded<std::int32_t>(0, [&] {
    return unguarded::FULLPATHQQ(name, path, name_len, path_len);
  });
}
