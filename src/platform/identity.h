// The identity of the user and the host: what the process's access token
// says, the user name and the computer name.
//
// On Linux the token's user is the real user id and its primary group the
// real group id, each as a security identifier whose last sub-authority is
// the id (S-1-22-1-uid and S-1-22-2-gid). The user name is the login name
// of the session's terminal, or, without one, the password database's name
// for the real user id. The computer name is the host name.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace plat {

// A security identifier: revision, sub-authority count, a 6-byte
// authority, then the sub-authorities.
struct Sid {
  std::uint8_t revision;
  std::uint8_t sub_authority_count;
  std::uint8_t authority[6];
  std::uint32_t sub_authority[1];  // sub_authority_count of them
};

// The first member of TOKEN_USER and TOKEN_PRIMARY_GROUP: the identifier's
// address (inside the same buffer).
struct TokenSidRecord {
  Sid* sid;
  std::uint32_t attributes;
};

enum TokenInformationClass : int { TokenUser = 1, TokenPrivileges = 3, TokenPrimaryGroup = 5 };

// Fills buffer (size bytes) with what a token opened with TOKEN_QUERY (5
// otherwise) says of the class: for TokenUser and TokenPrimaryGroup the
// record and the identifier behind it; for TokenPrivileges a
// TOKEN_PRIVILEGES of the privileges the process holds, SE_PRIVILEGE_ENABLED
// where the token has them enabled. *returned gets the bytes used, or
// needed (last error 122) when the buffer is too small. Last error 6 for a
// handle that is not an open token, 87 for another class.
bool GetTokenInformation(HANDLE token, TokenInformationClass cls, void* buffer, std::uint32_t size,
                         std::uint32_t* returned);

std::uint8_t* GetSidSubAuthorityCount(Sid* sid);
std::uint32_t* GetSidSubAuthority(Sid* sid, std::uint32_t index);

// GetUserNameA: the user name into buffer (*size bytes); *size becomes its
// length with the zero. When it does not fit: false, last error 122, *size
// the bytes needed. False with last error 1332 when there is no name.
bool GetUserNameA(char* buffer, std::uint32_t* size);

// GetComputerNameA: the host name into buffer (*size bytes); *size becomes
// its length without the zero. When it does not fit with its zero: false,
// last error 111, *size the bytes needed.
bool GetComputerNameA(char* buffer, std::uint32_t* size);

}  // namespace plat
