#include "platform/environment.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/posix/native.h"

extern char** environ;

namespace plat {

posix::ReadMostlyLock& posix::environment_lock() {
  static posix::ReadMostlyLock lock;
  return lock;
}

bool posix::read_environment(const char* name, std::string& value) {
  std::shared_lock<posix::ReadMostlyLock> g(environment_lock());
  const char* v = std::getenv(name);
  if (v == nullptr) return false;
  value = v;
  return true;
}

std::string posix::first_set_environment(std::initializer_list<const char*> names) {
  std::string value;
  for (const char* name : names)
    if (read_environment(name, value) && !value.empty()) return value;
  return {};
}

namespace {

// Entries whose names POSIX cannot hold, in the order Windows keeps the
// block: sorted by name.
std::mutex hidden_lock;
std::map<std::string, std::string>& hidden() {
  static std::map<std::string, std::string> entries;
  return entries;
}

bool is_hidden_name(const char* name) { return std::strchr(name, '=') != nullptr; }

}  // namespace

std::uint32_t GetEnvironmentVariableA(const char* name, char* buffer, std::uint32_t size) {
  if (name == nullptr || *name == '\0') {
    SetLastError(kErrorEnvvarNotFound);
    return 0;
  }
  std::string value;
  if (is_hidden_name(name)) {
    std::lock_guard<std::mutex> g(hidden_lock);
    auto it = hidden().find(name);
    if (it == hidden().end()) {
      SetLastError(kErrorEnvvarNotFound);
      return 0;
    }
    value = it->second;
  } else if (!posix::read_environment(name, value)) {
    SetLastError(kErrorEnvvarNotFound);
    return 0;
  }
  if (buffer == nullptr || value.size() + 1 > size) return static_cast<std::uint32_t>(value.size() + 1);
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return static_cast<std::uint32_t>(value.size());
}

bool SetEnvironmentVariableA(const char* name, const char* value) {
  if (name == nullptr || *name == '\0') {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  if (is_hidden_name(name)) {
    std::lock_guard<std::mutex> g(hidden_lock);
    if (value == nullptr)
      hidden().erase(name);
    else
      hidden()[name] = value;
    return true;
  }
  int rc;
  {
    std::unique_lock<posix::ReadMostlyLock> g(posix::environment_lock());
    rc = value == nullptr ? ::unsetenv(name) : ::setenv(name, value, 1);
  }
  if (rc != 0) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  return true;
}

char* GetEnvironmentStringsA() {
  std::string block;
  {
    std::lock_guard<std::mutex> g(hidden_lock);
    for (const auto& [name, value] : hidden()) {
      block += name;
      block += '=';
      block += value;
      block += '\0';
    }
  }
  {
    std::shared_lock<posix::ReadMostlyLock> g(posix::environment_lock());
    for (char** e = environ; e && *e; ++e) {
      block += *e;
      block += '\0';
    }
  }
  block += '\0';
  char* out = static_cast<char*>(std::malloc(block.size()));
  if (out) std::memcpy(out, block.data(), block.size());
  return out;
}

void FreeEnvironmentStringsA(char* block) { std::free(block); }

}  // namespace plat

namespace plat {

const char* getenv(const char* name) {
  // A copy, which another thread's change cannot free under the caller.
  thread_local std::string value;
  if (name == nullptr || std::strchr(name, '=') != nullptr) return nullptr;
  return posix::read_environment(name, value) ? value.c_str() : nullptr;
}

int getenv_s(std::size_t* required, char* buffer, std::size_t size, const char* name) {
  *required = 0;
  if (name == nullptr || std::strchr(name, '=') != nullptr) return 0;
  std::shared_lock<posix::ReadMostlyLock> g(posix::environment_lock());
  const char* v = std::getenv(name);
  if (v == nullptr) return 0;
  std::size_t n = std::strlen(v);
  *required = n + 1;
  if (n >= size) return kERANGE;
  std::memcpy(buffer, v, n + 1);
  return 0;
}

}  // namespace plat
