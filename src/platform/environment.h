// The Win32 process environment.
//
// On Linux the Win32 environment and the C run-time's table are one POSIX
// environment. Names a POSIX environment cannot hold (any name with "=" in
// it, such as the per-drive "=C:" entries) live in the platform layer's own
// store, where these calls see them as Windows would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/errors.h"

namespace plat {

// Copies the value of name into buffer (size bytes, zero included) and
// returns its length without the zero. When the value does not fit, returns
// the size it needs, zero included, and leaves buffer alone. Returns 0 with
// last error 203 when the variable is not set.
std::uint32_t GetEnvironmentVariableA(const char* name, char* buffer, std::uint32_t size);

// Sets name to value; a null value removes the variable. Returns false (last
// error 87) for a null or empty name.
bool SetEnvironmentVariableA(const char* name, const char* value);

// The whole environment as one block of "NAME=VALUE\0" strings ended by an
// empty string, the platform layer's own entries first. Free it with
// FreeEnvironmentStringsA.
char* GetEnvironmentStringsA();
void FreeEnvironmentStringsA(char* block);

}  // namespace plat

namespace plat {

// The C run-time's getenv: the value of name in the C run-time's table of
// the environment, or null. On Linux that table is the POSIX environment;
// names with "=" in them are not in it. The value is the calling thread's
// copy, kept until its next call: another thread's change of the
// environment does not touch it.
const char* getenv(const char* name);

// The value of name in the C run-time's table as it stood at one moment, or
// null; name holds no "=" (the caller refuses such names). On Linux it is
// found without a lock, and stays readable after the call (the library never
// frees a value); on Windows it is the C run-time's own, readable until the
// variable next changes.
const char* find_environment_value(const char* name);

// The C run-time's getenv_s: *required is the value's length + 1, or 0 when
// the variable is not set (the result is 0 then). A value that fits in size
// bytes with its zero is copied into buffer (result 0); else buffer is left
// alone and the result is ERANGE. The value is the one the variable had
// found by find_environment_value. A name with "=" in it is never set.
int getenv_s(std::size_t* required, char* buffer, std::size_t size, const char* name);

}  // namespace plat
