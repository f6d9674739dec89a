#include "support/system.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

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
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

}  // namespace testing_support
