// The test programs' own use of the system, the same on Linux and Windows:
// the environment, scratch directories, local time values, and the right
// to set the clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace testing_support {

// Sets or removes a variable of the process environment, as the C run-time
// and the system both see it.
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);

// Makes a new, empty directory under the system's temporary directory, its
// name beginning with prefix; returns its full path in the system's form.
std::string make_temp_dir(const std::string& prefix);

// The C library's conversion of a local calendar time to seconds since
// 1970, in 64 bits on both systems, under the zone TZ names (read afresh).
std::int64_t local_time_value(std::tm* tm);

// Gives up the right to set the system clock for the rest of the process (on
// Linux the capability, from every set; on Windows the privilege, removed
// from the token); false when that cannot be made sure of.
bool give_up_clock_right();

}  // namespace testing_support
