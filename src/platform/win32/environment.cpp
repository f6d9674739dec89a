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

char* GetEnvironmentStringsA() { return w32::GetEnvironmentStrings(); }
void FreeEnvironmentStringsA(char* block) { w32::FreeEnvironmentStringsA(block); }

const char* getenv(const char* name) { return std::getenv(name); }

int getenv_s(std::size_t* required, char* buffer, std::size_t size, const char* name) {
  // As the C run-time's own, which not every C run-time of this tool chain has.
  *required = 0;
  const char* v = name != nullptr ? std::getenv(name) : nullptr;
  if (v == nullptr) return 0;
  std::size_t n = std::strlen(v);
  *required = n + 1;
  if (n >= size) return kERANGE;
  std::memcpy(buffer, v, n + 1);
  return 0;
}

}  // namespace plat
