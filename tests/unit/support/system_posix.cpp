#include "support/system.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

const EnvironmentRules kEnvironment{true, false, true, true};

void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

void clear_env() { ::clearenv(); }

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
