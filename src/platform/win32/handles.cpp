// Handles and access tokens: Win32's own.
#include "platform/handles.h"

#include "platform/win32/api.h"

namespace plat {

HANDLE GetCurrentProcess() { return w32::GetCurrentProcess(); }
bool CloseHandle(HANDLE handle) { return w32::CloseHandle(handle) != 0; }

bool OpenProcessToken(HANDLE process, std::uint32_t access, HANDLE* token) {
  return w32::OpenProcessToken(process, access, token) != 0;
}

}  // namespace plat
