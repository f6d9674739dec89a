// Win32 handles: the one handle type of the platform layer, the pseudo
// handle of the calling process, closing a handle, and the access token of
// the process with its privileges.
//
// A handle is an opaque pointer-sized value. The platform layer keeps one
// table of what its handles stand for: a process it started or opened, or
// an access token. The pseudo handle of the calling process needs no
// closing (closing it does nothing). Every other handle stays valid until
// CloseHandle releases it; a closed or unknown handle is refused with last
// error 6.
#pragma once

#include <cstdint>

#include "platform/errors.h"

namespace plat {

using HANDLE = void*;

// What CreateFile-style calls return for "no handle". The same value as the
// calling process's pseudo handle, as on Windows.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// The pseudo handle of the calling process.
HANDLE GetCurrentProcess();

// Releases a handle and what it alone kept open (a process handle's hold on
// its process, a token). False with last error 6 for a handle that is not
// open.
bool CloseHandle(HANDLE handle);

// ---- access tokens -------------------------------------------------------------

// Access rights to a token.
inline constexpr std::uint32_t TOKEN_QUERY = 0x0008;
inline constexpr std::uint32_t TOKEN_ADJUST_PRIVILEGES = 0x0020;

// A privilege's identifier on the local system.
struct LUID {
  std::uint32_t LowPart;
  std::int32_t HighPart;
};

inline constexpr std::uint32_t SE_PRIVILEGE_ENABLED = 0x00000002;

struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  std::uint32_t Attributes;  // SE_PRIVILEGE_ENABLED when enabled
};

// A count and that many privileges (the array runs on past its one
// declared element).
struct TOKEN_PRIVILEGES {
  std::uint32_t PrivilegeCount;
  LUID_AND_ATTRIBUTES Privileges[1];
};

// Opens the access token of a process (the calling one only: other handles
// fail with last error 6) with the rights in access. Each call gives a new
// token, which keeps its own record of the privileges enabled through it;
// that record starts as the process's state when the token is opened. Close
// it with CloseHandle.
bool OpenProcessToken(HANDLE process, std::uint32_t access, HANDLE* token);

}  // namespace plat
