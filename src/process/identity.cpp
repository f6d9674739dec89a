// The process number, the user's and group's numbers, the login name and
// the host's name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dravport.h"
#include "files/fortran_strings.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "platform/identity.h"
#include "platform/process.h"

using dravport::abi::charlen;

namespace {

// The last sub-authority of the token's user or primary group.
std::int32_t token_id(plat::TokenInformationClass cls) {
  plat::HANDLE token;
  if (!plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_QUERY, &token)) return -1;
  alignas(8) unsigned char buffer[64];
  std::uint32_t used = 0;
  bool ok = plat::GetTokenInformation(token, cls, buffer, sizeof buffer, &used);
  plat::CloseHandle(token);
  if (!ok) return -1;
  plat::Sid* sid = reinterpret_cast<plat::TokenSidRecord*>(buffer)->sid;
  std::uint8_t count = *plat::GetSidSubAuthorityCount(sid);
  if (count == 0) return -1;
  return static_cast<std::int32_t>(*plat::GetSidSubAuthority(sid, count - 1u));
}

// GETLOG asks first with a buffer on the stack: a user name of up to 67
// characters and its zero, which holds every usual name; a longer one is
// asked for again in a block of the size the first call reports.
constexpr std::uint32_t kUserNameBuffer = 68;

}  // namespace

DRAVPORT_ENTRY std::int32_t GETPID() { return static_cast<std::int32_t>(plat::GetCurrentProcessId()); }

DRAVPORT_ENTRY std::int32_t GETUID() { return token_id(plat::TokenUser); }

DRAVPORT_ENTRY std::int32_t GETGID() { return token_id(plat::TokenPrimaryGroup); }

namespace unguarded {
void GETLOG(char* name, charlen name_len) {
  char local[kUserNameBuffer];
  char* buffer = local;
  dravport::files::CharBlock longer;
  std::uint32_t size = sizeof local;
  bool ok = plat::GetUserNameA(buffer, &size);
  if (!ok && plat::GetLastError() == plat::kErrorInsufficientBuffer) {
    longer = dravport::files::allocate(size);
    buffer = longer.get();
    ok = buffer != nullptr && plat::GetUserNameA(buffer, &size);
  }
  if (ok)
    dravport::abi::store_blank_filled(name, name_len, buffer, size - 1);
  else if (name_len > 0)
    std::memset(name, ' ', name_len);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t HOSTNM(char* name, charlen name_len) {
  // The size offered is the variable's length (no host name comes near
  // the cap), and the buffer holds what is offered.
  std::uint32_t size = static_cast<std::uint32_t>(std::min<charlen>(name_len, 1u << 16));
  // At least one byte: a block of none may be no block at all.
  dravport::files::CharBlock buffer = dravport::files::allocate(size ? size : 1);
  if (buffer == nullptr) return 1;
  bool ok = plat::GetComputerNameA(buffer.get(), &size);
  if (ok) dravport::abi::store_blank_filled(name, name_len, buffer.get(), size);
  return ok ? 0 : 1;
}
}  // namespace unguarded

DRAVPORT_ENTRY std::int32_t HOSTNAM(char* name, charlen name_len) { return HOSTNM(name, name_len); }

// ---- the entry points: no C++ exception leaves them (frame/abi.h) ----------

DRAVPORT_ENTRY void GETLOG(char* name, charlen name_len) {
  dravport::abi::guarded_call([&] { unguarded::GETLOG(name, name_len); },
                              [&] { dravport::abi::blank_fill(name, name_len); });
}

DRAVPORT_ENTRY std::int32_t HOSTNM(char* name, charlen name_len) {
  return dravport::abi::guarded<std::int32_t>(1, [&] { return unguarded::HOSTNM(name, name_len); });
}
