// errno and the last error on Windows: the C run-time's own, whose numbers
// are the ones the families use.
#include "platform/errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/win32/api.h"

namespace plat {

int get_errno() { return errno; }
void set_errno(int value) { errno = value; }
const char* strerror(int value) { return std::strerror(value); }

std::uint32_t GetLastError() { return w32::GetLastError(); }
void SetLastError(std::uint32_t code) { w32::SetLastError(code); }

void exit(int status) { std::exit(status); }
void abort() { std::abort(); }

}  // namespace plat
