// The process environment: Win32's block, and the C run-time's table.
#include "platform/environment.h"

#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/win32/api.h"

namespace plat {

std::uint32_t GetEnvironmentVariableA(const char* name, char* buffer, std::uint32_t size) {
  return w32::GetEnvironmentVariableA(name, buffer, size);
}

bool SetEnvironmentVariableA(const char* name, const char* value) {
  return w32::SetEnvironmentVariableA(name, value) != 0;
}

// The block must go back through FreeEnvironmentStringsA, not through free.
char* GetEnvironmentStringsA() { return w32::GetEnvironmentStrings(); }
void FreeEnvironmentStringsA(char* block) { w32::FreeEnvironmentStringsA(block); }

// getenv reads the C run-time's own copy of the environment, which a change made through
// SetEnvironmentVariableA above does not reach.
const char* getenv(const char* name) { return std::getenv(name); }

// Performs the same lookup as getenv, so the pointer points into that table.
const char* find_environment_value(const char* name) { return std::getenv(name); }

}  // namespace plat
