// The C run-time's getenv_s, on either platform's table of the environment.
#include "platform/environment.h"

#include <cstring>

#include "platform/errors.h"

namespace plat {

int getenv_s(std::size_t* required, char* buffer, std::size_t size, const char* name) {
  *required = 0;
  if (name == nullptr || std::strchr(name, '=') != nullptr) return 0;
  const char* v = find_environment_value(name);
  if (v == nullptr) return 0;
  std::size_t n = std::strlen(v);
  *required = n + 1;
  if (n >= size) return kERANGE;
  std::memcpy(buffer, v, n + 1);
  return 0;
}

}  // namespace plat
