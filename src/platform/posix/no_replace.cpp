#include "platform/posix/no_replace.h"
#include "platform/posix/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat::posix {

int rename_no_replace(const NativePath& from, const NativePath& to) {
  const int at = AT_FDCWD;
  if (posix::again(posix::sys().renameat2, at, from.c_str(), at, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  return link_or_placeholder_rename(from, to);
}

int link_or_placeholder_rename(const NativePath& from, const NativePath& to) {
  struct stat st;
  if (posix::again(posix::sys().lstat, from.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) {
    if (posix::again(posix::sys().mkdir, to.c_str(), 0700) != 0) return errno;
    if (posix::again(posix::sys().rename, from.c_str(), to.c_str()) != 0) {
      int e = errno;
      posix::again(posix::sys().rmdir, to.c_str());
      return e;
    }
    return 0;
  }
  if (posix::again(posix::sys().link, from.c_str(), to.c_str()) != 0) return errno;
  // A file that kept its old name as well is not renamed: the new name
  // goes again, and the rename fails with the old name's cause.
  if (posix::again(posix::sys().unlink, from.c_str()) != 0) {
    int e = errno;
    posix::again(posix::sys().unlink, to.c_str());
    return e;
  }
  return 0;
}

}  // namespace plat::posix
