// Directories, drives, searches and file names: Win32's and the C
// run-time's own calls.
#include "platform/filesystem.h"

#include <direct.h>
#include <io.h>
#include <sys/utime.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

// The C run-time's headers rename these to their own variants.
#undef _findfirst
#undef _findnext
#undef _finddata_t

#include "platform/win32/api.h"

namespace plat {

std::uint32_t GetCurrentDirectoryA(std::uint32_t size, char* buffer) {
  return w32::GetCurrentDirectoryA(size, buffer);
}
bool SetCurrentDirectoryA(const char* path) { return w32::SetCurrentDirectoryA(path) != 0; }
std::uint32_t GetFullPathNameA(const char* name, std::uint32_t size, char* buffer, char** file_part) {
  return w32::GetFullPathNameA(name, size, buffer, file_part);
}
std::uint32_t GetDriveTypeA(const char* root) { return w32::GetDriveTypeA(root); }

// Every out pointer may be null; each non-null one is written even when the call fails, with 0
// unless Win32 stored a value.
bool GetDiskFreeSpaceA(const char* root, std::uint32_t* sectors_per_cluster, std::uint32_t* bytes_per_sector,
                       std::uint32_t* free_clusters, std::uint32_t* total_clusters) {
  w32::DWORD spc = 0, bps = 0, fc = 0, tc = 0;
  bool ok = w32::GetDiskFreeSpaceA(root, &spc, &bps, &fc, &tc) != 0;
  if (sectors_per_cluster) *sectors_per_cluster = spc;
  if (bytes_per_sector) *bytes_per_sector = bps;
  if (free_clusters) *free_clusters = fc;
  if (total_clusters) *total_clusters = tc;
  return ok;
}

std::uint32_t GetLogicalDrives() { return w32::GetLogicalDrives(); }
bool CreateDirectoryA(const char* path, const void* security_attributes) {
  // The const is dropped only because the Win32 declaration takes a non-const pointer.
  return w32::CreateDirectoryA(path, const_cast<void*>(security_attributes)) != 0;
}
bool RemoveDirectoryA(const char* path) { return w32::RemoveDirectoryA(path) != 0; }
bool DeleteFileA(const char* path) { return w32::DeleteFileA(path) != 0; }
bool MoveFileA(const char* from, const char* to) { return w32::MoveFileA(from, to) != 0; }
bool SetFileAttributesA(const char* path, std::uint32_t attributes) {
  return w32::SetFileAttributesA(path, attributes) != 0;
}
std::uint32_t SearchPathA(const char* path, const char* file, const char* extension, std::uint32_t size,
                          char* buffer, char** file_part) {
  return w32::SearchPathA(path, file, extension, size, buffer, file_part);
}

// These Win32 search handles are separate from the numbered C run-time searches below and must not
// be mixed with them.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) { return w32::FindFirstFileA(pattern, data); }
bool FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data) { return w32::FindNextFileA(search, data) != 0; }
bool FindClose(HANDLE search) { return w32::FindClose(search) != 0; }

namespace {
// The whole name array is copied, its terminator and any bytes after it included.
void copy_found(const struct __finddata64_t& f, _finddata_t* data) {
  data->attrib = f.attrib;
  data->time_create = f.time_create;
  data->time_access = f.time_access;
  data->time_write = f.time_write;
  data->size = static_cast<std::uint64_t>(f.size);
  std::memcpy(data->name, f.name, sizeof data->name);
}
}  // namespace

// The C run-time's searches by the small numbers handed out for them: a
// number that stands for no open search is refused rather than given to
// the system as a search handle.
namespace {
// Guards the table alone; it is not held while the C run-time search calls run.
std::mutex searches_lock;
std::vector<std::intptr_t>& searches() {
  static std::vector<std::intptr_t> open;  // slot i holds number i + 1; -1 when free
  return open;
}
// The caller must hold searches_lock. Zero, a negative number, a number past the end or a freed
// slot all give null; with the table {h1, -1, h3}, number 2 gives null and number 3 gives the
// address of t[2].
std::intptr_t* find_search(std::intptr_t number) {
  auto& t = searches();
  if (number < 1 || static_cast<std::size_t>(number) > t.size() || t[number - 1] == -1) return nullptr;
  return &t[number - 1];
}
}  // namespace

std::intptr_t _findfirst(const char* pattern, _finddata_t* data) {
  struct __finddata64_t f {};
  // The search starts before the lock is taken; on failure -1 comes back with the run-time's
  // errno, and nothing is recorded.
  std::intptr_t h = ::_findfirst64(pattern, &f);
  if (h == -1) return -1;
  copy_found(f, data);
  std::lock_guard<std::mutex> g(searches_lock);
  auto& t = searches();
  // The lowest free slot is reused so the numbers stay small: after search 2 of three is closed,
  // the next search gets number 2 again.
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == -1) {
      t[i] = h;
      return static_cast<std::intptr_t>(i + 1);
    }
  }
  // When no slot is free the handle is appended, and its number is the new size of the table.
  t.push_back(h);
  return static_cast<std::intptr_t>(t.size());
}

int _findnext(std::intptr_t handle, _finddata_t* data) {
  std::intptr_t h;
  {
    std::lock_guard<std::mutex> g(searches_lock);
    std::intptr_t* slot = find_search(handle);
    if (slot == nullptr) return errno = EINVAL, -1;
    h = *slot;
  }
  struct __finddata64_t f {};
  int rc = ::_findnext64(h, &f);
  // data changes only when a further file was found.
  if (rc == 0) copy_found(f, data);
  return rc;
}

int _findclose(std::intptr_t handle) {
  std::intptr_t h;
  {
    // The slot is freed under the lock before the run-time closes the handle, so the number can be
    // reused right away and a second close of the same number fails with EINVAL.
    std::lock_guard<std::mutex> g(searches_lock);
    std::intptr_t* slot = find_search(handle);
    if (slot == nullptr) return errno = EINVAL, -1;
    h = *slot;
    *slot = -1;
  }
  return ::_findclose(h);
}

// These forward to the C run-time by their global names, which stops them from calling themselves.
int _access(const char* path, int mode) { return ::_access(path, mode); }
int _chdir(const char* path) { return ::_chdir(path); }
char* _getcwd(char* buffer, int maxlen) { return ::_getcwd(buffer, maxlen); }
int rename(const char* from, const char* to) { return std::rename(from, to); }
int _unlink(const char* path) { return ::_unlink(path); }

int _utime(const char* path, const _utimbuf* times) {
  // A null times sets both times to the current time.
  if (times == nullptr) return ::_utime64(path, nullptr);
  // The 32-bit-named request is widened into the run-time's 64-bit form field by field.
  struct __utimbuf64 t {};
  t.actime = times->actime;
  t.modtime = times->modtime;
  return ::_utime64(path, &t);
}

}  // namespace plat
