/*
 * Answers Win32-style identity queries on Linux: token information, access to security
 * identifiers, and the user and computer names. GetTokenInformation finds the token through the
 * shared handle table, which requires TOKEN_QUERY access. It then either lists the privileges the
 * process's capabilities hold now, marked enabled as the token recorded them when it was opened,
 * or writes a user or group record followed by an S-1-22 identifier built from the real uid or
 * gid. User names come from the session's login name first and the password database second. When
 * the buffer is too small, each call reports the size it needs.
 */
#include "platform/identity.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/posix/handle_table.h"
#include "platform/posix/system_calls.h"

namespace plat {

namespace {

// The login name of the session's terminal.
bool login_name(std::string& name) {
  long max = ::sysconf(_SC_LOGIN_NAME_MAX);
  // sysconf gives -1 when there is no fixed limit, so 256 is used then; the extra byte is room for
  // the terminating zero.
  std::vector<char> buf(max > 0 ? static_cast<std::size_t>(max) + 1 : 256);
  for (;;) {
    int rc = posix::sys().getlogin_r(buf.data(), buf.size());
    if (rc == 0) {
      name = buf.data();
      return !name.empty();
    }
    // ERANGE means the buffer was too small; it doubles (256, 512, ...) until it passes 1 MiB, and
    // any other error ends the search.
    if (rc != ERANGE || buf.size() > (1u << 20)) return false;
    buf.resize(buf.size() * 2);
  }
}

// The password database's name for the real user id.
bool password_name(std::string& name) {
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
  for (;;) {
    passwd pw;
    passwd* found = nullptr;
    int rc = posix::sys().getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found);
    if (rc == 0) {
      // A zero result with no entry means the real uid has no password record; an empty name
      // counts as none.
      if (found == nullptr || found->pw_name == nullptr || *found->pw_name == '\0') return false;
      name = found->pw_name;
      return true;
    }
    // Same doubling as for the login name, with a 16 MiB limit because a password record can carry
    // long fields.
    if (rc != ERANGE || buf.size() > (1u << 24)) return false;
    buf.resize(buf.size() * 2);
  }
}

// Reports the bytes the information needs; false (last error 122) when the
// buffer cannot take them.
bool fits(std::uint32_t needed, const void* buffer, std::uint32_t size, std::uint32_t* returned) {
  // The needed size is reported even on failure, so a caller can ask with a null buffer and then
  // call again.
  if (returned) *returned = needed;
  if (buffer == nullptr || size < needed) {
    SetLastError(kErrorInsufficientBuffer);
    return false;
  }
  return true;
}

// The privileges the process holds, enabled as the token recorded them.
bool privilege_information(const posix::TokenObject& token, void* buffer, std::uint32_t size,
                           std::uint32_t* returned) {
  std::uint32_t held = 0;
  if (!posix::read_privileges(&held, nullptr)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  std::uint32_t count = 0;
  for (int row = 0; row < posix::privilege_count(); ++row)
    if (held & posix::privilege_bit(row)) ++count;
  // One header plus one LUID_AND_ATTRIBUTES per held privilege, so a process holding no privileges
  // needs only the header.
  const std::uint32_t needed = static_cast<std::uint32_t>(offsetof(TOKEN_PRIVILEGES, Privileges) +
                                                          count * sizeof(LUID_AND_ATTRIBUTES));
  if (!fits(needed, buffer, size, returned)) return false;
  auto* out = static_cast<TOKEN_PRIVILEGES*>(buffer);
  LUID_AND_ATTRIBUTES* entry = out->Privileges;
  // Held comes from the capabilities at this moment, but enabled comes from the token's snapshot,
  // so a later change to the capabilities shows here only as held.
  const std::uint32_t enabled = token.enabled.load();
  out->PrivilegeCount = count;
  for (int row = 0; row < posix::privilege_count(); ++row) {
    const std::uint32_t bit = posix::privilege_bit(row);
    if ((held & bit) == 0) continue;
    *entry++ = {LUID{posix::privileges()[row].luid, 0}, (enabled & bit) != 0 ? SE_PRIVILEGE_ENABLED : 0u};
  }
  return true;
}

}  // namespace

bool GetTokenInformation(HANDLE token, TokenInformationClass cls, void* buffer, std::uint32_t size,
                         std::uint32_t* returned) {
  std::shared_ptr<posix::TokenObject> t = posix::find_token(token, TOKEN_QUERY);
  if (t == nullptr) return false;
  if (cls == TokenPrivileges) return privilege_information(*t, buffer, size, returned);
  if (cls != TokenUser && cls != TokenPrimaryGroup) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  // The record, then the identifier S-1-22-<1 or 2>-<id> behind it.
  constexpr std::size_t sid_offset = (sizeof(TokenSidRecord) + 7) / 8 * 8;
  // Two sub-authorities: the kind (1 user, 2 group) and the id; the SID starts at the record size
  // rounded up to 8, e.g. 12 becomes 16.
  constexpr std::size_t sid_size = offsetof(Sid, sub_authority) + 2 * sizeof(std::uint32_t);
  constexpr std::uint32_t needed = static_cast<std::uint32_t>(sid_offset + sid_size);
  if (!fits(needed, buffer, size, returned)) return false;
  auto* base = static_cast<unsigned char*>(buffer);
  auto* sid = reinterpret_cast<Sid*>(base + sid_offset);
  // Zeroing the whole area clears the padding and the first five authority bytes, so only the last
  // authority byte needs setting.
  std::memset(base, 0, needed);
  sid->revision = 1;
  sid->sub_authority_count = 2;
  sid->authority[5] = 22;
  std::uint32_t subs[2] = {cls == TokenUser ? 1u : 2u,
                           cls == TokenUser ? static_cast<std::uint32_t>(::getuid())
                                            : static_cast<std::uint32_t>(::getgid())};
  // For uid 1000 this writes {1, 1000}, giving S-1-22-1-1000; a group query uses the real gid with
  // kind 2.
  std::memcpy(reinterpret_cast<unsigned char*>(sid) + offsetof(Sid, sub_authority), subs, sizeof subs);
  auto* record = reinterpret_cast<TokenSidRecord*>(base);
  // The record points into the caller's own buffer, so the SID is valid only while that buffer is.
  record->sid = sid;
  record->attributes = 0;
  return true;
}

std::uint8_t* GetSidSubAuthorityCount(Sid* sid) { return &sid->sub_authority_count; }

std::uint32_t* GetSidSubAuthority(Sid* sid, std::uint32_t index) {
  // The address is computed by byte offset from the array's start; index is not checked against
  // the count.
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(sid) +
                                          offsetof(Sid, sub_authority) + index * sizeof(std::uint32_t));
}

bool GetUserNameA(char* buffer, std::uint32_t* size) {
  if (size == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::string name;
  // getlogin_r fails for a session without a terminal, and the password database is then asked for
  // the real uid.
  if (!login_name(name) && !password_name(name)) {
    SetLastError(kErrorNoneMapped);
    return false;
  }
  std::uint32_t needed = static_cast<std::uint32_t>(name.size() + 1);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    SetLastError(kErrorInsufficientBuffer);
    return false;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return true;
}

bool GetComputerNameA(char* buffer, std::uint32_t* size) {
  if (size == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  utsname u;
  if (posix::sys().uname(&u) != 0) {
    SetLastError(kErrorNoneMapped);
    return false;
  }
  // nodename need not be zero-terminated, so its length is bounded by the array.
  std::size_t n = ::strnlen(u.nodename, sizeof u.nodename);
  if (buffer == nullptr || *size < n + 1) {
    *size = static_cast<std::uint32_t>(n + 1);
    SetLastError(kErrorBufferOverflow);
    return false;
  }
  std::memcpy(buffer, u.nodename, n);
  buffer[n] = '\0';
  *size = static_cast<std::uint32_t>(n);
  return true;
}

}  // namespace plat
