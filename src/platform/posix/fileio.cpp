/*
 * Provides the C run-time's character, position and status calls on host streams and descriptors.
 * Each one calls the host, and on failure turns the host's errno into the Windows value with
 * set_errno_from_native, or stores a fixed value. Positions and status fields are narrowed to the
 * 32-bit interface, and values that do not fit fail with EINVAL or EFBIG rather than being cut.
 */
#include "platform/fileio.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>

#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/posix/native.h"
#include "platform/posix/system_calls.h"

namespace plat {

namespace {

// A position the C run-time's 32-bit interface can report.
bool fits32(off_t value) { return value >= 0 && value <= INT32_MAX; }

// A position from the host as the 32-bit interface reports it.
std::int32_t position32(off_t pos) {
  // A negative result means the host call (ftello or lseek) failed, and the host's errno still
  // holds its cause.
  if (pos < 0) {
    posix::set_errno_from_native();
    return -1;
  }
  // For example, a position of 3221225472 exceeds INT32_MAX (2147483647), so it is refused with
  // EINVAL.
  if (!fits32(pos)) {
    set_errno(kEINVAL);
    return -1;
  }
  return static_cast<std::int32_t>(pos);
}

}  // namespace

int fgetc(std::FILE* stream) {
  errno = 0;
  int c = ::fgetc(stream);
  // End of file and a read error both return -1; only a stream error sets the platform errno.
  if (c == EOF) {
    if (::ferror(stream)) posix::set_errno_from_native();
    return -1;
  }
  return c;
}

int fputc(int c, std::FILE* stream) {
  int r = ::fputc(static_cast<unsigned char>(c), stream);
  if (r == EOF) {
    posix::set_errno_from_native();
    return -1;
  }
  return r;
}

std::int32_t ftell(std::FILE* stream) { return position32(::ftello(stream)); }

std::int32_t _lseek(int fd, std::int32_t offset, int origin) {
  int whence;
  // Any origin other than 0, 1 or 2 fails before the descriptor is touched.
  switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: set_errno(kEINVAL); return -1;
  }
  // Work out the target first, so that a failed seek leaves the position
  // where it was.
  off_t base = 0;
  if (whence != SEEK_SET) {
    if (whence == SEEK_CUR) {
      base = posix::sys().lseek(fd, 0, SEEK_CUR);
    } else {
      struct stat st;
      base = posix::again(posix::sys().fstat, fd, &st) == 0 ? st.st_size : -1;
      // A descriptor that cannot seek, such as a pipe, fails here with the host's ESPIPE, even
      // though its fstat succeeded.
      if (base >= 0 && posix::sys().lseek(fd, 0, SEEK_CUR) < 0) base = -1;
    }
    if (base < 0) {
      posix::set_errno_from_native();
      return -1;
    }
  }
  // For example, at position 100 an offset of -200 gives -100. fits32 refuses that, and the
  // position stays at 100.
  off_t target = base + offset;
  if (!fits32(target)) {
    set_errno(kEINVAL);
    return -1;
  }
  off_t r = posix::sys().lseek(fd, target, SEEK_SET);
  if (r < 0) {
    posix::set_errno_from_native();
    return -1;
  }
  return static_cast<std::int32_t>(r);
}

std::int32_t _tell(int fd) { return position32(posix::sys().lseek(fd, 0, SEEK_CUR)); }

int _commit(int fd) {
  if (posix::again(posix::sys().fsync, fd) == 0) return 0;
  // Terminals and pipes hold nothing for a disk.
  if (errno == EINVAL || errno == EROFS) return 0;
  // Any other host failure is reported as EBADF, whatever its cause.
  set_errno(kEBADF);
  return -1;
}

int _isatty(int fd) { return posix::sys().isatty(fd) ? 1 : 0; }

const char* ttyname(int fd) {
  // Each thread has its own buffer, which the thread's next call overwrites. A failure returns
  // null without setting errno.
  thread_local char name[256];
  if (posix::sys().ttyname_r(fd, name, sizeof name) != 0) return nullptr;
  return name;
}

namespace {

int fill(const struct stat& st, stat_buffer* buf) {
  // The buffer is left untouched on refusal. The inode, link count, uid and gid are narrowed
  // without any check.
  if (st.st_size > INT32_MAX || st.st_atime > INT32_MAX || st.st_mtime > INT32_MAX ||
      st.st_ctime > INT32_MAX || st.st_atime < INT32_MIN || st.st_mtime < INT32_MIN ||
      st.st_ctime < INT32_MIN) {
    set_errno(kEFBIG);
    return -1;
  }
  buf->dev = static_cast<std::uint32_t>(st.st_dev);
  buf->ino = static_cast<std::uint16_t>(st.st_ino);
  buf->mode = static_cast<std::uint16_t>(st.st_mode);
  buf->nlink = static_cast<std::int16_t>(st.st_nlink);
  buf->uid = static_cast<std::int16_t>(st.st_uid);
  buf->gid = static_cast<std::int16_t>(st.st_gid);
  buf->rdev = static_cast<std::uint32_t>(st.st_rdev);
  buf->size = static_cast<std::int32_t>(st.st_size);
  buf->atime = static_cast<std::int32_t>(st.st_atime);
  buf->mtime = static_cast<std::int32_t>(st.st_mtime);
  buf->ctime = static_cast<std::int32_t>(st.st_ctime);
  return 0;
}

}  // namespace

int _stat(const char* path, stat_buffer* buf) {
  if (path == nullptr || buf == nullptr) {
    set_errno(kEINVAL);
    return -1;
  }
  std::uint32_t error = 0;
  std::optional<posix::NativePath> native = posix::to_native(path, &error);
  // The Win32 code from the name's translation is turned into the C run-time's errno.
  if (!native) {
    set_errno(errno_for_name_error(error));
    return -1;
  }
  struct stat st;
  if (posix::again(posix::sys().stat, native->c_str(), &st) != 0) {
    posix::set_errno_from_native();
    return -1;
  }
  return fill(st, buf);
}

int _fstat(int fd, stat_buffer* buf) {
  // A bad descriptor is left to fstat, whose failure arrives as EBADF.
  if (buf == nullptr) {
    set_errno(kEINVAL);
    return -1;
  }
  struct stat st;
  if (posix::again(posix::sys().fstat, fd, &st) != 0) {
    posix::set_errno_from_native();
    return -1;
  }
  return fill(st, buf);
}

}  // namespace plat
