/*
 * Implements the shared system helpers for Linux by calling the POSIX and glibc routines directly:
 * setenv, unsetenv and clearenv for the one environment table, fork, pause and waitpid for the
 * idle process, mkdtemp for scratch directories, stat and fstat widened into FileStatus,
 * /proc/self/fd for counting descriptors, and capget and capset for the clock capability. The
 * idle-process functions depend on the idle process being this process's own child, so that
 * waitpid can both poll it and reap it.
 */
#include "support/system.h"

#include <dirent.h>
#include <linux/capability.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

// Linux keeps one environment table, matches names by exact case, keeps empty values and keeps
// names that hold '='.
const EnvironmentRules kEnvironment{true, false, true, true};

void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

void clear_env() { ::clearenv(); }

const Interpreter kInterpreter{"sh", "-c"};

int start_idle_process() {
  // The child is a copy of the test program that never returns from this function, so it runs no
  // test code after the fork.
  pid_t pid = ::fork();
  if (pid == 0) {
    // pause returns after each caught signal, so the loop keeps the child waiting; only a signal
    // that ends it, such as SIGKILL, gets it out.
    for (;;) ::pause();
  }
  return static_cast<int>(pid);
}

// With WNOHANG, waitpid answers 0 while the child still runs. Once it has ended, the call reaps
// it, so a later call for the same pid answers -1, which also reads as not running.
bool process_running(int pid) { return ::waitpid(pid, nullptr, WNOHANG) == 0; }

bool wait_ended_by_kill(int pid) {
  int status = 0;
  // This also reaps the child. If process_running has already reaped it, waitpid answers -1 and
  // the result is false.
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int process_id() { return static_cast<int>(::getpid()); }

std::string host_name() {
  utsname u;
  return ::uname(&u) == 0 ? u.nodename : "";
}

std::string user_name() {
  passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr ? pw->pw_name : "";
}

std::string make_temp_dir(const std::string& prefix) {
  // mkdtemp replaces the six trailing X's in place, which is why the template is a writable string
  // passed through data().
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp " + templ);
  // canonical resolves any symbolic links in the temporary directory's path, so the returned path
  // is the one the system itself reports.
  return std::filesystem::canonical(templ).string();
}

namespace {
FileStatus widened(const struct stat& st) {
  return FileStatus{static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino), st.st_mode,
                    static_cast<std::int64_t>(st.st_nlink), st.st_uid, st.st_gid,
                    static_cast<std::int64_t>(st.st_rdev), st.st_size, st.st_atime, st.st_mtime, st.st_ctime};
}
}  // namespace

bool file_status(const std::string& path, FileStatus* out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *out = widened(st);
  return true;
}

bool file_status(int fd, FileStatus* out) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  *out = widened(st);
  return true;
}

int open_handles() {
  int n = 0;
  // The count includes the "." and ".." entries and the descriptor that opendir itself holds, so
  // it is the number of open descriptors plus three.
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

std::int64_t local_time_value(std::tm* tm) {
  ::tzset();
  return static_cast<std::int64_t>(::mktime(tm));
}

bool give_up_clock_right() {
  // Version 3 of the header pairs with two data structures, which together hold 64 capability
  // bits.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  // CAP_SYS_TIME is below 32, so its bit sits in the first of the two words.
  data[0].effective &= ~(1u << CAP_SYS_TIME);
  data[0].permitted &= ~(1u << CAP_SYS_TIME);
  data[0].inheritable &= ~(1u << CAP_SYS_TIME);
  ::syscall(SYS_capset, &header, data);
  __user_cap_data_struct check[2]{};
  // Success is judged by reading the capabilities back, not by what capset answered. The
  // inheritable set is cleared above but is not part of this check.
  return ::syscall(SYS_capget, &header, check) == 0 && (check[0].effective & (1u << CAP_SYS_TIME)) == 0 &&
         (check[0].permitted & (1u << CAP_SYS_TIME)) == 0;
}

}  // namespace testing_support
