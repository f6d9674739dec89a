#include "support/system.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <windows.h>

#include <stdexcept>
#include <vector>

namespace testing_support {

// _putenv_s changes the C run-time's copy and the system's block alike.
void set_env(const std::string& name, const std::string& value) { ::_putenv_s(name.c_str(), value.c_str()); }

void unset_env(const std::string& name) { ::_putenv_s(name.c_str(), ""); }

std::string make_temp_dir(const std::string& prefix) {
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(sizeof temp, temp);
  if (n == 0 || n >= sizeof temp) throw std::runtime_error("GetTempPathA");
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string dir = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "_" +
                      std::to_string(GetTickCount()) + "_" + std::to_string(++serial);
    if (CreateDirectoryA(dir.c_str(), nullptr)) {
      char full[MAX_PATH];
      DWORD m = GetLongPathNameA(dir.c_str(), full, sizeof full);
      return (m > 0 && m < sizeof full) ? std::string(full) : dir;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("CreateDirectoryA under " + std::string(temp));
}

namespace {
FileStatus widened(const struct _stat64& st) {
  return FileStatus{st.st_dev,  st.st_ino,  st.st_mode,  st.st_nlink, st.st_uid, st.st_gid,
                    st.st_rdev, st.st_size, st.st_atime, st.st_mtime, st.st_ctime};
}
}  // namespace

bool file_status(const std::string& path, FileStatus* out) {
  struct _stat64 st {};
  if (::_stat64(path.c_str(), &st) != 0) return false;
  *out = widened(st);
  return true;
}

bool file_status(int fd, FileStatus* out) {
  struct _stat64 st {};
  if (::_fstat64(fd, &st) != 0) return false;
  *out = widened(st);
  return true;
}

// The system's list of handles (information class 16), counted for this
// process: GetProcessHandleCount answers 0 under Wine.
int open_handles() {
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  struct Entry {
    ULONG process;
    BYTE type, flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
  };
  std::vector<char> buffer(1 << 16);
  LONG status;
  ULONG needed = 0;
  while ((status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         static_cast<LONG>(0xC0000004))  // the buffer is too small
    buffer.resize(buffer.size() * 2);
  if (status != 0) return -1;
  ULONG entries = *reinterpret_cast<const ULONG*>(buffer.data());
  const Entry* e = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
  int n = 0;
  for (ULONG i = 0; i < entries; ++i)
    if (e[i].process == GetCurrentProcessId()) ++n;
  return n;
}

}  // namespace testing_support
