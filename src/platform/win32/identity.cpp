// The token's user and group, the user name and the computer name: Win32's
// own calls.
#include "platform/identity.h"

#include "platform/win32/api.h"

namespace plat {

// The count goes through a local DWORD and is copied out even on failure, where it carries a
// too-small buffer's needed size; returned may be null.
bool GetTokenInformation(HANDLE token, TokenInformationClass cls, void* buffer, std::uint32_t size,
                         std::uint32_t* returned) {
  w32::DWORD n = 0;
  bool ok = w32::GetTokenInformation(token, cls, buffer, size, &n) != 0;
  if (returned) *returned = n;
  return ok;
}

std::uint8_t* GetSidSubAuthorityCount(Sid* sid) { return w32::GetSidSubAuthorityCount(sid); }

std::uint32_t* GetSidSubAuthority(Sid* sid, std::uint32_t index) {
  return reinterpret_cast<std::uint32_t*>(w32::GetSidSubAuthority(sid, index));
}

bool GetUserNameA(char* buffer, std::uint32_t* size) {
  // SIZE must not be null: it is the buffer's capacity going in and the call's count coming out,
  // copied back on failure too; GetComputerNameA below works the same way.
  w32::DWORD n = *size;
  bool ok = w32::GetUserNameA(buffer, &n) != 0;
  *size = n;
  return ok;
}

bool GetComputerNameA(char* buffer, std::uint32_t* size) {
  w32::DWORD n = *size;
  bool ok = w32::GetComputerNameA(buffer, &n) != 0;
  *size = n;
  return ok;
}

}  // namespace plat
