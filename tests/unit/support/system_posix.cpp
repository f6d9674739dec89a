#include "support/system.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

const EnvironmentRules kEnvironment{true, false, true, true};

void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

void clear_env() { ::clearenv(); }

std::string make_temp_dir(const std::string& prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp " + templ);
  return std::filesystem::canonical(templ).string();
}

}  // namespace testing_support
