#include "support/system.h"

#include <stdlib.h>
#include <time.h>
#include <windows.h>

#include <stdexcept>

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

std::int64_t local_time_value(std::tm* tm) {
  ::_tzset();
  return static_cast<std::int64_t>(::_mktime64(tm));
}

bool give_up_clock_right() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES removal{};
  removal.PrivilegeCount = 1;
  removal.Privileges[0].Attributes = SE_PRIVILEGE_REMOVED;
  bool gone = LookupPrivilegeValueA(nullptr, SE_SYSTEMTIME_NAME, &removal.Privileges[0].Luid) &&
              AdjustTokenPrivileges(token, FALSE, &removal, 0, nullptr, nullptr);
  // Made sure of only when the token no longer lists the privilege.
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::string buffer(size, '\0');
  auto* held = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer.data());
  if (!gone || size == 0 || !GetTokenInformation(token, TokenPrivileges, held, size, &size)) gone = false;
  for (DWORD i = 0; gone && i < held->PrivilegeCount; ++i) {
    const LUID& l = held->Privileges[i].Luid;
    if (l.LowPart == removal.Privileges[0].Luid.LowPart && l.HighPart == removal.Privileges[0].Luid.HighPart)
      gone = false;
  }
  CloseHandle(token);
  return gone;
}

}  // namespace testing_support
