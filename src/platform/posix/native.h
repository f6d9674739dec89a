// Helpers shared by the Linux implementation of the platform layer.
#pragma once

#include <shared_mutex>
#include <string>

namespace plat::posix {

// The lock around every access of the library to the process's
// environment: shared to read it, exclusive to change it.
std::shared_mutex& environment_lock();

// The value of a variable of the POSIX environment, copied under the
// environment lock; false when it is not set.
bool read_environment(const char* name, std::string& value);

// The Windows C run-time errno value for a Linux errno value.
int crt_errno_from_native(int native);

// Sets the C run-time errno from the calling thread's Linux errno.
void set_errno_from_native();

}  // namespace plat::posix
