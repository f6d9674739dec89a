// errno and the last error on Windows: the C run-time's own, whose numbers
// are the ones the families use.
#include "platform/errors.h"
#include "platform/error_map.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/win32/api.h"

namespace plat {

int get_errno() { return errno; }
void set_errno(int value) { errno = value; }
const char* strerror(int value) { return std::strerror(value); }

// The host C library is the C run-time itself: its errno needs no translation.
int errno_of_host_call() { return errno; }

std::uint32_t GetLastError() { return w32::GetLastError(); }
void SetLastError(std::uint32_t code) { w32::SetLastError(code); }

void exit(int status) { std::exit(status); }
void abort() { std::abort(); }

}  // namespace plat
