#include "support/system.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

const EnvironmentRules kEnvironment{true, false, true, true};

void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

void clear_env() { ::clearenv(); }

const Interpreter kInterpreter{"sh", "-c"};

int start_idle_process() {
  pid_t pid = ::fork();
  if (pid == 0) {
    for (;;) ::pause();
  }
  return static_cast<int>(pid);
}

bool process_running(int pid) { return ::waitpid(pid, nullptr, WNOHANG) == 0; }

bool wait_ended_by_kill(int pid) {
  int status = 0;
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
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp " + templ);
  return std::filesystem::canonical(templ).string();
}

}  // namespace testing_support
