#include "support/system.h"

#include <linux/capability.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

std::string make_temp_dir(const std::string& prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp " + templ);
  return std::filesystem::canonical(templ).string();
}

std::int64_t local_time_value(std::tm* tm) {
  ::tzset();
  return static_cast<std::int64_t>(::mktime(tm));
}

bool give_up_clock_right() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~(1u << CAP_SYS_TIME);
  data[0].permitted &= ~(1u << CAP_SYS_TIME);
  data[0].inheritable &= ~(1u << CAP_SYS_TIME);
  ::syscall(SYS_capset, &header, data);
  __user_cap_data_struct check[2]{};
  return ::syscall(SYS_capget, &header, check) == 0 && (check[0].effective & (1u << CAP_SYS_TIME)) == 0 &&
         (check[0].permitted & (1u << CAP_SYS_TIME)) == 0;
}

}  // namespace testing_support
