// The test programs' own use of the system, the same on Linux and Windows:
// the environment, scratch directories, files' status, the process's open
// handles, local time values, and the right to set the clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace testing_support {

// Sets or removes a variable of the process environment, as the C run-time
// and the system both see it.
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);
// Removes every variable.
void clear_env();

// Where the process environment of the two systems differs.
struct EnvironmentRules {
  // Linux has one table; the Windows C run-time keeps a copy of its own,
  // which the Win32 calls do not change.
  bool one_table;
  // Windows finds a name in any case.
  bool names_ignore_case;
  // Linux keeps a variable set to the empty value; the Windows C run-time
  // removes it.
  bool keeps_empty_values;
  // Linux keeps names holding '=' (in a store of its own); Windows refuses them.
  bool equals_in_names;
};
extern const EnvironmentRules kEnvironment;

// The system's own answers, asked directly: this process's id, the
// machine's name, and the name of the user the process runs as.
int process_id();
std::string host_name();
std::string user_name();

// The system's command interpreter as RUNQQ finds it along PATH, and the
// switch after which it takes a command.
struct Interpreter {
  const char* name;
  const char* command_switch;
};
extern const Interpreter kInterpreter;

// A process of the test's own that waits until it is ended: its id.
int start_idle_process();
// Whether that process is still running.
bool process_running(int pid);
// Waits for that process to end; whether KILL's way ended it (SIGKILL on
// Linux, exit code 9 on Windows).
bool wait_ended_by_kill(int pid);

// Makes a new, empty directory under the system's temporary directory, its
// name beginning with prefix; returns its full path in the system's form.
std::string make_temp_dir(const std::string& prefix);

// A file's status as the system's C library reports it (stat on Linux, the
// C run-time's _stat64 on Windows), widened.
struct FileStatus {
  std::int64_t dev = 0, ino = 0, mode = 0, nlink = 0, uid = 0, gid = 0, rdev = 0;
  std::int64_t size = 0, atime = 0, mtime = 0, ctime = 0;
};
bool file_status(const std::string& path, FileStatus* out);
// The same of the file open on a descriptor (fstat, _fstat64).
bool file_status(int fd, FileStatus* out);

// How many descriptors (Linux) or handles (Windows) the process holds open.
int open_handles();

// The C library's conversion of a local calendar time to seconds since
// 1970, in 64 bits on both systems, under the zone TZ names (read afresh).
std::int64_t local_time_value(std::tm* tm);

// Gives up the right to set the system clock for the rest of the process (on
// Linux the capability, from every set; on Windows the privilege, removed
// from the token); false when that cannot be made sure of.
bool give_up_clock_right();

}  // namespace testing_support
