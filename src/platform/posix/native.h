// Helpers shared by the Linux implementation of the platform layer.
#pragma once

namespace plat::posix {

// The Windows C run-time errno value for a Linux errno value.
int crt_errno_from_native(int native);

// Sets the C run-time errno from the calling thread's Linux errno.
void set_errno_from_native();

}  // namespace plat::posix
