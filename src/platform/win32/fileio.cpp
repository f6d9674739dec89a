// Streams, descriptors and file status: the C run-time's own calls.
#include "platform/fileio.h"

#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <cstring>

// The C run-time's headers rename these to their own variants.
#undef _stat
#undef _fstat

namespace plat {

int fgetc(std::FILE* stream) { return std::fgetc(stream); }
int fputc(int c, std::FILE* stream) { return std::fputc(c, stream); }
std::int32_t ftell(std::FILE* stream) { return std::ftell(stream); }
std::int32_t _lseek(int fd, std::int32_t offset, int origin) { return ::_lseek(fd, offset, origin); }
std::int32_t _tell(int fd) { return ::_tell(fd); }
int _commit(int fd) { return ::_commit(fd); }
int _isatty(int fd) { return ::_isatty(fd); }

// Windows names no terminal devices: a descriptor open on the console is
// the console, "CON".
const char* ttyname(int fd) { return ::_isatty(fd) ? "CON" : nullptr; }

static_assert(sizeof(stat_buffer) == sizeof(struct _stat32), "the C run-time's status structure");

namespace {
// The C run-time's 32-bit status would cut a size beyond 2 GiB (and times
// beyond 2038) short: the full status is read and refused then, errno 27.
int copy_status(const struct _stat64& s, stat_buffer* buf) {
  if (s.st_size > INT32_MAX || s.st_atime > INT32_MAX || s.st_mtime > INT32_MAX || s.st_ctime > INT32_MAX ||
      s.st_atime < INT32_MIN || s.st_mtime < INT32_MIN || s.st_ctime < INT32_MIN) {
    errno = EFBIG;
    return -1;
  }
  buf->dev = s.st_dev;
  buf->ino = s.st_ino;
  buf->mode = s.st_mode;
  buf->nlink = s.st_nlink;
  buf->uid = s.st_uid;
  buf->gid = s.st_gid;
  buf->rdev = s.st_rdev;
  buf->size = static_cast<std::int32_t>(s.st_size);
  buf->atime = static_cast<std::int32_t>(s.st_atime);
  buf->mtime = static_cast<std::int32_t>(s.st_mtime);
  buf->ctime = static_cast<std::int32_t>(s.st_ctime);
  return 0;
}
}  // namespace

int _stat(const char* path, stat_buffer* buf) {
  struct _stat64 s {};
  if (::_stat64(path, &s) != 0) return -1;
  return copy_status(s, buf);
}

int _fstat(int fd, stat_buffer* buf) {
  struct _stat64 s {};
  if (::_fstat64(fd, &s) != 0) return -1;
  return copy_status(s, buf);
}

}  // namespace plat
