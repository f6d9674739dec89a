// The test programs' own use of the system, the same on Linux and Windows:
// the environment, and scratch directories.
#pragma once

#include <string>

namespace testing_support {

// Sets or removes a variable of the process environment, as the C run-time
// and the system both see it.
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);

// Makes a new, empty directory under the system's temporary directory, its
// name beginning with prefix; returns its full path in the system's form.
std::string make_temp_dir(const std::string& prefix);

}  // namespace testing_support
