// Units: the host program's Fortran run-time units, and C streams that a C
// host program connects to unit numbers.
//
// The Fortran run-time owns its units and buffers them. Its own unit calls
// (the descriptor of a unit, flushing it, its position, setting its
// position) are found at run time, so that the library also loads in
// programs without that run-time. For each unit the library uses, it keeps
// a C stream of its own on a duplicate of the unit's descriptor, unbuffered,
// so that the stream, the descriptor and the file agree at every moment:
//
//   f_locatefd   the run-time writes out its buffer and drops its
//                read-ahead; the library's stream is put at the run-time's
//                position for the unit;
//   (the routine reads, writes or seeks through the stream or descriptor)
//   f_releasefd  the run-time's position for the unit is set to where the
//                descriptor now stands.
//
// So the run-time's next READ or WRITE continues exactly where the library's
// routines left the unit, and the library's routines start where the
// run-time's last statement ended. A C stream connected by the host program
// is treated alike where it can seek: flushed when located, so that its
// descriptor stands at its position, and put at its descriptor's position
// when released.
#include "rt/rt.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>

namespace rt {

namespace {

// The host Fortran run-time's unit calls (units and whence by reference).
struct HostUnits {
  int (*descriptor)(const int* unit);  // -1 when the unit is not open
  void (*flush)(const int* unit);
  std::int64_t (*tell)(const int* unit);
  void (*seek)(const int* unit, const std::int64_t* offset, const int* whence, int* status);
  // Byte I/O through the run-time's buffers (0, or -1 for the end of the
  // file, an error or a unit that is not open); may be missing.
  int (*getc)(const int* unit, char* c, std::size_t c_len);
  int (*putc)(const int* unit, const char* c, std::size_t c_len);
};

const HostUnits* host_units() {
  static HostUnits found{};
  static bool have = false;
  if (!have) {
    HostUnits h{};
    h.descriptor = reinterpret_cast<int (*)(const int*)>(dlsym(RTLD_DEFAULT, "_gfortran_fnum_i4"));
    h.flush = reinterpret_cast<void (*)(const int*)>(dlsym(RTLD_DEFAULT, "_gfortran_flush_i4"));
    h.tell = reinterpret_cast<std::int64_t (*)(const int*)>(dlsym(RTLD_DEFAULT, "_gfortran_ftell"));
    h.seek = reinterpret_cast<void (*)(const int*, const std::int64_t*, const int*, int*)>(
        dlsym(RTLD_DEFAULT, "_gfortran_fseek_sub"));
    h.getc = reinterpret_cast<int (*)(const int*, char*, std::size_t)>(dlsym(RTLD_DEFAULT, "_gfortran_fgetc"));
    h.putc = reinterpret_cast<int (*)(const int*, const char*, std::size_t)>(dlsym(RTLD_DEFAULT, "_gfortran_fputc"));
    if (h.descriptor && h.flush && h.tell && h.seek) {
      found = h;
      have = true;  // a run-time loaded later is looked for on the next call
    }
  }
  return have ? &found : nullptr;
}

enum class Owner { host_program, fortran_runtime };

struct Binding {
  Owner owner = Owner::host_program;
  std::FILE* stream = nullptr;
  std::string name;
  UnitRecord record{};
  // Units of the Fortran run-time: the run-time's descriptor and what it
  // was open on when the stream was made.
  int source_fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  int flags = 0;
  bool seekable = false;
  // Open for writing only, or the process's standard output or error: the
  // run-time never reads ahead, so after its flush the descriptor stands
  // where its output ends, and its own position may count from where it
  // started rather than from the start of the file (standard output
  // redirected to a file that already held data). Such a unit follows the
  // descriptor, and the run-time's position is left alone.
  bool output_only = false;
};

std::mutex units_mutex;
std::map<int, Binding> units;
// How many units the host program's C streams hold: while none, no unit
// number can name one, and the direct calls need not look.
std::atomic<int> host_streams{0};

// The run-time's descriptor for a unit the direct calls may act on (one of
// the run-time's, on neither standard output nor error, no C stream of the
// host program connected to its number), or -1.
int direct_descriptor(const HostUnits* h, int unit) {
  if (h == nullptr || unit < 0) return -1;
  if (host_streams.load(std::memory_order_acquire) != 0) {
    std::lock_guard<std::mutex> lock(units_mutex);
    auto it = units.find(unit);
    if (it != units.end() && it->second.owner == Owner::host_program) return -1;
  }
  int fd = h->descriptor(&unit);
  return fd == 1 || fd == 2 ? -1 : fd;
}

// The name of the file open on a descriptor, as the system knows it.
std::string path_of(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n < 0) return {};
  return std::string(target, static_cast<std::size_t>(n));
}

// fdopen mode for a descriptor's access flags.
const char* mode_for(int flags) {
  bool append = flags & O_APPEND;
  switch (flags & O_ACCMODE) {
    case O_RDONLY: return "r";
    case O_WRONLY: return append ? "a" : "w";
    default: return append ? "a+" : "r+";
  }
}

void set_record(Binding& b, int descriptor) {
  b.record.file_name = b.name.c_str();
  b.record.file = reinterpret_cast<std::intptr_t>(b.stream);
  b.record.descriptor = descriptor;
}

void drop(std::map<int, Binding>::iterator it) {
  if (it->second.owner == Owner::fortran_runtime && it->second.stream) std::fclose(it->second.stream);
  if (it->second.owner == Owner::host_program) host_streams.fetch_sub(1, std::memory_order_release);
  units.erase(it);
}

// Finds (or makes) the binding of an open unit of the Fortran run-time and
// hands the unit over to the library.
Binding* take_runtime_unit(int unit) {
  // The run-time's own calls do not take negative numbers (which no unit
  // the lookups report has).
  const HostUnits* h = unit >= 0 ? host_units() : nullptr;
  if (h == nullptr) return nullptr;
  int fd = h->descriptor(&unit);
  auto it = units.find(unit);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (it != units.end()) drop(it);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (it != units.end() && (it->second.source_fd != fd || it->second.dev != st.st_dev ||
                            it->second.ino != st.st_ino || it->second.flags != flags)) {
    drop(it);  // the unit was closed and opened again
    it = units.end();
  }
  if (it == units.end()) {
    bool seekable = lseek(fd, 0, SEEK_CUR) >= 0;
    int mine = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (mine < 0) return nullptr;
    std::FILE* stream = fdopen(mine, mode_for(flags));
    if (stream == nullptr) {
      close(mine);
      return nullptr;
    }
    std::setvbuf(stream, nullptr, _IONBF, 0);
    Binding b;
    b.owner = Owner::fortran_runtime;
    b.stream = stream;
    b.name = path_of(fd);
    b.source_fd = fd;
    b.dev = st.st_dev;
    b.ino = st.st_ino;
    b.flags = flags;
    b.seekable = seekable;
    b.output_only = (flags & O_ACCMODE) == O_WRONLY || fd == 1 || fd == 2;
    it = units.emplace(unit, std::move(b)).first;
    set_record(it->second, mine);
  }
  Binding& b = it->second;
  h->flush(&unit);
  if (b.seekable) {
    std::int64_t pos = b.output_only ? lseek(fd, 0, SEEK_CUR) : h->tell(&unit);
    if (pos >= 0) fseeko(b.stream, static_cast<off_t>(pos), SEEK_SET);
  } else {
    std::clearerr(b.stream);
  }
  return &b;
}

}  // namespace

const UnitRecord* f_locatefd(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it != units.end() && it->second.owner == Owner::host_program) {
    // Pending output written, read-ahead given back: the descriptor stands
    // where the stream does.
    if (it->second.seekable) std::fflush(it->second.stream);
    return &it->second.record;
  }
  Binding* b = take_runtime_unit(unit);
  return b ? &b->record : nullptr;
}

void f_releasefd(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it == units.end() || !it->second.seekable) return;
  std::FILE* stream = it->second.stream;
  if (it->second.owner == Owner::host_program) {
    // The stream continues where the routine left the descriptor.
    std::fflush(stream);
    off_t pos = lseek(fileno(stream), 0, SEEK_CUR);
    if (pos >= 0) fseeko(stream, pos, SEEK_SET);
    return;
  }
  const HostUnits* h = host_units();
  if (h == nullptr || it->second.output_only) return;
  // The stream is unbuffered: its descriptor's position is the unit's.
  off_t pos = lseek(it->second.record.descriptor, 0, SEEK_CUR);
  if (pos < 0) return;
  std::int64_t offset = pos;
  int whence = 0, status = 0;
  h->seek(&unit, &offset, &whence, &status);
}

int f_flushfile(int unit, std::int32_t* status) {
  std::lock_guard<std::mutex> lock(units_mutex);
  int fd = -1;
  auto it = units.find(unit);
  if (it != units.end() && it->second.owner == Owner::host_program) {
    if (std::fflush(it->second.stream) != 0) {
      if (status) *status = errno;
      return 1;
    }
    fd = fileno(it->second.stream);
  } else if (const HostUnits* h = unit >= 0 ? host_units() : nullptr) {
    fd = h->descriptor(&unit);
    if (fd >= 0) h->flush(&unit);
  }
  if (fd < 0) {
    if (status) *status = EBADF;
    return 1;
  }
  // Terminals and pipes hold nothing for a disk.
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    if (status) *status = errno;
    return 1;
  }
  if (status) *status = 0;
  return 0;
}

int connect_unit(int unit, std::FILE* stream, const char* name) {
  if (unit < 0 || stream == nullptr) return 22;
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it != units.end()) drop(it);
  Binding b;
  b.owner = Owner::host_program;
  b.stream = stream;
  b.name = name ? std::string(name) : path_of(fileno(stream));
  b.seekable = lseek(fileno(stream), 0, SEEK_CUR) >= 0;
  it = units.emplace(unit, std::move(b)).first;
  set_record(it->second, fileno(stream));
  host_streams.fetch_add(1, std::memory_order_release);
  return 0;
}

int disconnect_unit(int unit) {
  std::lock_guard<std::mutex> lock(units_mutex);
  auto it = units.find(unit);
  if (it == units.end() || it->second.owner != Owner::host_program) return 9;
  drop(it);
  return 0;
}

// The run-time's byte calls drop what a formatted READ has read ahead
// without giving it back; put at its own position first, the unit has
// nothing read ahead.
bool settle(const HostUnits* h, int unit) {
  std::int64_t pos = h->tell(&unit);
  if (pos < 0) return false;
  int whence = 0, status = 0;
  h->seek(&unit, &pos, &whence, &status);
  return status == 0;
}

int direct_getc(int unit, char* byte) {
  const HostUnits* h = host_units();
  if (h == nullptr || h->getc == nullptr || direct_descriptor(h, unit) < 0 || !settle(h, unit)) return kNotDirect;
  char c;
  return h->getc(&unit, &c, 1) == 0 ? (*byte = c, 0) : kNotDirect;
}

int direct_putc(int unit, char byte) {
  const HostUnits* h = host_units();
  int fd = h && h->putc ? direct_descriptor(h, unit) : -1;
  if (fd < 0) return kNotDirect;
  // The run-time takes the byte into its buffer whatever the unit's access:
  // only a descriptor open for writing, and not for appending, goes direct.
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || (flags & O_APPEND) || !settle(h, unit)) return kNotDirect;
  return h->putc(&unit, &byte, 1) == 0 ? 0 : kNotDirect;
}

std::int64_t direct_tell(int unit) {
  const HostUnits* h = host_units();
  if (direct_descriptor(h, unit) < 0) return kNotDirect;
  std::int64_t pos = h->tell(&unit);
  return pos >= 0 ? pos : kNotDirect;
}

int direct_seek(int unit, std::int64_t position) {
  const HostUnits* h = host_units();
  if (position < 0 || direct_descriptor(h, unit) < 0) return kNotDirect;
  int whence = 0, status = 0;
  h->seek(&unit, &position, &whence, &status);
  return status == 0 ? 0 : kNotDirect;
}

int flushed_descriptor(int unit) {
  const HostUnits* h = host_units();
  int fd = direct_descriptor(h, unit);
  if (fd < 0) return kNotDirect;
  h->flush(&unit);
  return fd;
}

}  // namespace rt
