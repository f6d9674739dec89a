// Streams, descriptors and file status: the C run-time's own calls.
#include "platform/fileio.h"

#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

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
void copy_status(const struct _stat32& s, stat_buffer* buf) {
  buf->dev = s.st_dev;
  buf->ino = s.st_ino;
  buf->mode = s.st_mode;
  buf->nlink = s.st_nlink;
  buf->uid = s.st_uid;
  buf->gid = s.st_gid;
  buf->rdev = s.st_rdev;
  buf->size = s.st_size;
  buf->atime = s.st_atime;
  buf->mtime = s.st_mtime;
  buf->ctime = s.st_ctime;
}
}  // namespace

int _stat(const char* path, stat_buffer* buf) {
  struct _stat32 s {};
  int rc = ::_stat32(path, &s);
  if (rc == 0) copy_status(s, buf);
  return rc;
}

int _fstat(int fd, stat_buffer* buf) {
  struct _stat32 s {};
  int rc = ::_fstat32(fd, &s);
  if (rc == 0) copy_status(s, buf);
  return rc;
}

}  // namespace plat
