#include "support/system.h"

#include <stdlib.h>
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

}  // namespace testing_support
