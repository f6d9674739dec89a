/*
 * Implements the shared system helpers on Windows, where the C run-time and Win32 each keep their
 * own state. The environment is changed through _putenv_s and cleared from both tables. The idle
 * process is the test program started again with a marker variable that makes it sleep before any
 * test runs, and its handle is kept in a map keyed by process id until wait_ended_by_kill closes
 * it. Open handles are counted from the system-wide handle list, and the clock privilege is
 * removed from the token and then confirmed absent.
 */
#include "support/system.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace testing_support {

// Windows keeps two tables, matches names in any case, drops variables set to the empty value and
// refuses names that hold '='.
const EnvironmentRules kEnvironment{false, true, false, false};

// _putenv_s changes the C run-time's copy and the system's block alike.
void set_env(const std::string& name, const std::string& value) { ::_putenv_s(name.c_str(), value.c_str()); }

// _putenv_s with an empty value removes the variable. This is also why an empty value cannot be
// kept on Windows.
void unset_env(const std::string& name) { ::_putenv_s(name.c_str(), ""); }

void clear_env() {
  // The names first: removing a variable changes the table being read.
  std::vector<std::string> names;
  // Names are copied out before anything is removed, because each removal rewrites _environ while
  // it is being walked.
  for (char** e = _environ; e != nullptr && *e != nullptr; ++e) {
    const char* entry = *e;
    const char* eq = std::strchr(entry + 1, '=');  // a name may begin with '='
    if (eq != nullptr) names.emplace_back(entry, eq);
  }
  for (const std::string& name : names) unset_env(name);
  // Names the C run-time's table does not hold.
  char* block = GetEnvironmentStringsA();
  names.clear();
  // The system block is a run of zero-terminated strings that ends with an empty one. Stepping by
  // strlen + 1 visits each string and stops at that empty entry.
  for (const char* p = block; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
    const char* eq = std::strchr(p + 1, '=');
    if (eq != nullptr) names.emplace_back(p, eq);
  }
  if (block != nullptr) FreeEnvironmentStringsA(block);
  // These names are removed through Win32 directly, because the run-time's table no longer holds
  // them.
  for (const std::string& name : names) SetEnvironmentVariableA(name.c_str(), nullptr);
}

const Interpreter kInterpreter{"cmd", "/c"};

namespace {

constexpr const char* kIdleVariable = "DRAVPORT_TEST_IDLE";

// A test program started as an idle process waits here, before its tests.
const bool idle_process = [] {
  if (std::getenv(kIdleVariable) != nullptr) Sleep(INFINITE);
  return false;
}();

std::map<int, HANDLE>& idle_processes() {
  // A function-local static, so the map exists whenever it is first used.
  static std::map<int, HANDLE> started;
  return started;
}

}  // namespace

int start_idle_process() {
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string line = std::string("\"") + program + "\"";
  // The marker is set only around CreateProcessA, which gives the new process a copy of the
  // current environment. It is removed afterwards so that later children do not inherit it.
  SetEnvironmentVariableA(kIdleVariable, "1");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION pi{};
  // FALSE: the idle copy inherits none of this process's handles.
  BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &pi);
  SetEnvironmentVariableA(kIdleVariable, nullptr);
  if (!started) throw std::runtime_error("CreateProcessA " + line);
  CloseHandle(pi.hThread);
  // The process handle stays open, keyed by id, so that process_running and wait_ended_by_kill can
  // wait on it. An id not started here is not found, and both of them answer false for it.
  idle_processes()[static_cast<int>(pi.dwProcessId)] = pi.hProcess;
  return static_cast<int>(pi.dwProcessId);
}

bool process_running(int pid) {
  auto it = idle_processes().find(pid);
  // A zero timeout only polls: WAIT_TIMEOUT means the process has not yet ended.
  return it != idle_processes().end() && WaitForSingleObject(it->second, 0) == WAIT_TIMEOUT;
}

bool wait_ended_by_kill(int pid) {
  auto it = idle_processes().find(pid);
  if (it == idle_processes().end()) return false;
  DWORD code = 0;
  bool ended = WaitForSingleObject(it->second, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(it->second, &code);
  CloseHandle(it->second);  // the process's id is free again once no handle holds it
  idle_processes().erase(it);
  return ended && code == 9;
}

int process_id() { return static_cast<int>(GetCurrentProcessId()); }

std::string host_name() {
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof name;
  // On success, size holds the length without the terminating zero, so the string takes exactly
  // the name.
  return GetComputerNameA(name, &size) ? std::string(name, size) : "";
}

std::string user_name() {
  char name[257];
  DWORD size = sizeof name;
  return GetUserNameA(name, &size) ? std::string(name) : "";
}

std::string make_temp_dir(const std::string& prefix) {
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(sizeof temp, temp);
  // When the path does not fit, GetTempPathA returns the size it needs, so n >= sizeof temp marks
  // that case.
  if (n == 0 || n >= sizeof temp) throw std::runtime_error("GetTempPathA");
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // GetTempPathA's result ends with a backslash, so the name follows it directly: for example
    // prefix "dravport_bad_" with id 1234, tick 56789 and serial 1 gives
    // "dravport_bad_1234_56789_1".
    std::string dir = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "_" +
                      std::to_string(GetTickCount()) + "_" + std::to_string(++serial);
    if (CreateDirectoryA(dir.c_str(), nullptr)) {
      char full[MAX_PATH];
      DWORD m = GetLongPathNameA(dir.c_str(), full, sizeof full);
      // GetLongPathNameA expands short 8.3 components of the temporary path. When that call fails
      // or its result does not fit, the path as created is returned instead.
      return (m > 0 && m < sizeof full) ? std::string(full) : dir;
    }
    // Only a clash with an existing name is retried, and the serial makes each next name differ.
    // Any other failure leaves the loop and throws.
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
  // The routine is found by name in ntdll at run time, and -1 is returned when it is not there.
  auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  // Each record of the list as read here: the owning process's id, then the handle's type, flags,
  // value, object and access.
  struct Entry {
    ULONG process;
    BYTE type, flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
  };
  // The buffer starts at 64 KiB and doubles for as long as the query answers that it is too small.
  std::vector<char> buffer(1 << 16);
  LONG status;
  ULONG needed = 0;
  while ((status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         static_cast<LONG>(0xC0000004))  // the buffer is too small
    buffer.resize(buffer.size() * 2);
  if (status != 0) return -1;
  // The list begins with its record count; the records follow after a pointer-sized field.
  ULONG entries = *reinterpret_cast<const ULONG*>(buffer.data());
  const Entry* e = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
  int n = 0;
  for (ULONG i = 0; i < entries; ++i)
    if (e[i].process == GetCurrentProcessId()) ++n;
  return n;
}

std::int64_t local_time_value(std::tm* tm) {
  ::_tzset();
  // _mktime64 keeps the result 64-bit, and _tzset before it rereads TZ, as on Linux.
  return static_cast<std::int64_t>(::_mktime64(tm));
}

bool give_up_clock_right() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES removal{};
  removal.PrivilegeCount = 1;
  // SE_PRIVILEGE_REMOVED deletes the privilege from the token rather than just disabling it, so it
  // cannot be enabled again.
  removal.Privileges[0].Attributes = SE_PRIVILEGE_REMOVED;
  bool gone = LookupPrivilegeValueA(nullptr, SE_SYSTEMTIME_NAME, &removal.Privileges[0].Luid) &&
              AdjustTokenPrivileges(token, FALSE, &removal, 0, nullptr, nullptr);
  // Made sure of only when the token no longer lists the privilege.
  DWORD size = 0;
  // The first call, with no buffer, only reports the size the list needs.
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::string buffer(size, '\0');
  auto* held = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer.data());
  if (!gone || size == 0 || !GetTokenInformation(token, TokenPrivileges, held, size, &size)) gone = false;
  // The loop runs only while the removal still looks successful. Any entry with the same LUID
  // turns the result false.
  for (DWORD i = 0; gone && i < held->PrivilegeCount; ++i) {
    const LUID& l = held->Privileges[i].Luid;
    if (l.LowPart == removal.Privileges[0].Luid.LowPart && l.HighPart == removal.Privileges[0].Luid.HighPart)
      gone = false;
  }
  // The token is closed on every path that gets past OpenProcessToken.
  CloseHandle(token);
  return gone;
}

}  // namespace testing_support
