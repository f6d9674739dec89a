// Descriptors, files and streams of units on Linux.
#include "rt/unit_files.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/single_threaded.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace rt::unit_files {

const bool kStreamsOutliveCalls = true;

void* find_runtime_call(const char* name) { return dlsym(RTLD_DEFAULT, name); }

// Defined by the module's procedures where the program links them. The
// library's reference makes the linker export the program's definition,
// which an ordinary program keeps to itself.
extern "C" void dravport_module_units() __attribute__((weak));

void reach_module_units() {
  if (dravport_module_units != nullptr) dravport_module_units();
}

namespace {

// The flushes in threads of their own that have not ended yet. One that
// its caller stopped waiting for runs on until the unit it waits for is
// free; at the process's exit it would write out the same output as the
// run-time's own closing of its units, beside it, and the output came out
// twice. The exit waits for them first (a while: a flush that waits for
// an output statement the exit was called from never ends).
struct Outstanding {
  std::mutex lock;
  std::condition_variable ended;
  int running = 0;
};

Outstanding& outstanding() {
  static Outstanding* o = new Outstanding;  // still there for the exit's wait
  return *o;
}

constexpr auto kExitWait = std::chrono::seconds(2);

void wait_for_outstanding() {
  Outstanding& o = outstanding();
  std::unique_lock<std::mutex> g(o.lock);
  o.ended.wait_for(g, kExitWait, [&] { return o.running == 0; });
}

}  // namespace

void call_waiting_at_most(void (*flush)(const int* unit), unsigned milliseconds) {
  static const int exit_waits = std::atexit(wait_for_outstanding);
  (void)exit_waits;
  Outstanding& o = outstanding();
  try {
    auto done = std::make_shared<bool>(false);
    std::unique_lock<std::mutex> g(o.lock);
    ++o.running;
    try {
      std::thread([done, flush, &o] {
        flush(nullptr);
        std::lock_guard<std::mutex> ended(o.lock);
        *done = true;
        --o.running;
        o.ended.notify_all();
      }).detach();
    } catch (...) {
      --o.running;
      throw;
    }
    o.ended.wait_for(g, std::chrono::milliseconds(milliseconds), [&] { return *done; });
  } catch (const std::exception&) {
    // No thread to be had: the output stays where it is.
  }
}

bool identify(int fd, Identity& out) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  out.device = st.st_dev;
  out.file = st.st_ino;
  out.access = fcntl(fd, F_GETFL);
  return true;
}

bool write_only(const Identity& id) { return (id.access & O_ACCMODE) == O_WRONLY; }

bool writes_in_place(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && (flags & O_APPEND) == 0;
}

namespace {
// fdopen mode for a descriptor's access flags.
const char* mode_for(int flags) {
  bool append = flags & O_APPEND;
  switch (flags & O_ACCMODE) {
    case O_RDONLY: return "r";
    case O_WRONLY: return append ? "a" : "w";
    default: return append ? "a+" : "r+";
  }
}
// An unbuffered stream on a descriptor of the library's own (closed on
// failure).
std::FILE* unbuffered_stream(int mine, int access) {
  if (mine < 0) return nullptr;
  std::FILE* stream = fdopen(mine, mode_for(access));
  if (stream == nullptr) {
    close(mine);
    return nullptr;
  }
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}
}  // namespace

std::FILE* open_duplicate(int fd, const Identity& id) {
  return unbuffered_stream(fcntl(fd, F_DUPFD_CLOEXEC, 3), id.access);
}

std::FILE* open_separate(int fd, const Identity& id) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  int mine = open(link, (id.access & (O_ACCMODE | O_APPEND)) | O_CLOEXEC);
  if (mine < 0) return open_duplicate(fd, id);
  if (mine < 3) {
    // Never on a standard descriptor the process may open later.
    int moved = fcntl(mine, F_DUPFD_CLOEXEC, 3);
    close(mine);
    mine = moved;
  }
  return unbuffered_stream(mine, id.access);
}

std::string path_of(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[PATH_MAX];
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n < 0) return {};
  return std::string(target, static_cast<std::size_t>(n));
}

int find_descriptor(const std::string& path, const std::set<int>& skip) {
  struct stat want;
  if (path.empty() || stat(path.c_str(), &want) != 0) return -1;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int found = -1;
  while (dirent* e = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0' || fd == dirfd(dir) || skip.count(static_cast<int>(fd))) continue;
    struct stat st;
    if (fstat(static_cast<int>(fd), &st) == 0 && st.st_dev == want.st_dev && st.st_ino == want.st_ino &&
        (found < 0 || fd < found))
      found = static_cast<int>(fd);
  }
  closedir(dir);
  return found;
}

std::int64_t position(int fd) { return lseek(fd, 0, SEEK_CUR); }

bool set_stream_position(std::FILE* stream, std::int64_t pos) {
  return fseeko(stream, static_cast<off_t>(pos), SEEK_SET) == 0;
}

std::int64_t stream_position(std::FILE* stream) { return ftello(stream); }

int stream_getc(std::FILE* stream) { return __libc_single_threaded ? getc_unlocked(stream) : getc(stream); }
int stream_putc(int c, std::FILE* stream) {
  return __libc_single_threaded ? putc_unlocked(c, stream) : putc(c, stream);
}

// The C library's fflush of a seekable input stream moves its descriptor
// back over the read-ahead.
int settle_stream(std::FILE* stream) { return std::fflush(stream) == 0 ? 0 : errno; }

int commit(int fd) {
  // Terminals and pipes hold nothing for a disk.
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

}  // namespace rt::unit_files
