// Descriptors, files and streams of units on Windows: the C run-time's
// descriptors, which the DLL shares with the host program and its Fortran
// run-time (all use the system's C run-time DLL).
#include "rt/unit_files.h"

#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/api.h"

namespace rt::unit_files {

const bool kStreamsOutliveCalls = false;

namespace w32 = plat::w32;

void* find_runtime_call(const char* name) {
  // The Fortran run-time DLL of the tool chain, then the program itself.
  for (const char* module : {"libgfortran-5.dll", static_cast<const char*>(nullptr)}) {
    if (w32::HANDLE h = w32::GetModuleHandleA(module))
      if (void* p = w32::GetProcAddress(h, name)) return p;
  }
  return nullptr;
}

// A program's own procedures are not exported from it on Windows: the
// module's unit procedures are reached once one of its unit routines ran.
void reach_module_units() {}

namespace {
unsigned long DRAVPORT_WINAPI call_flush(void* flush) {
  reinterpret_cast<void (*)(const int*)>(flush)(nullptr);
  return 0;
}
}  // namespace

void call_waiting_at_most(void (*flush)(const int* unit), unsigned milliseconds) {
  w32::HANDLE thread = w32::CreateThread(nullptr, 0, call_flush, reinterpret_cast<void*>(flush), 0, nullptr);
  if (thread == nullptr) return;
  w32::WaitForSingleObject(thread, milliseconds);
  w32::CloseHandle(thread);
}

bool identify(int fd, Identity& out) {
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0) return false;
  // Windows gives no file serial numbers here: the system handle behind the
  // descriptor tells one opening from the next.
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.file = static_cast<std::uint64_t>(::_get_osfhandle(fd));
  out.access = st.st_mode;
  return true;
}

// The C run-time does not tell a descriptor's access mode.
bool write_only(const Identity&) { return false; }

// The access of a descriptor is not known here: bytes take the library's
// own path to the file.
bool writes_in_place(int) { return false; }

std::FILE* open_duplicate(int fd, const Identity&) {
  int mine = ::_dup(fd);
  if (mine < 0) return nullptr;
  std::FILE* stream = ::_fdopen(mine, "r+b");
  if (stream == nullptr) {
    ::_close(mine);
    return nullptr;
  }
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

std::string path_of(int fd) {
  char buffer[1024];
  w32::DWORD n = w32::GetFinalPathNameByHandleA(reinterpret_cast<w32::HANDLE>(::_get_osfhandle(fd)), buffer,
                                               sizeof buffer, 0);
  if (n == 0 || n >= sizeof buffer) return {};
  std::string path(buffer, n);
  if (path.rfind("\\\\?\\", 0) == 0) path.erase(0, 4);
  return path;
}

std::int64_t position(int fd) {
  struct _stat64 st;
  // Only disk files have positions (the C run-time reports one for a
  // console or a pipe too).
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return ::_lseeki64(fd, 0, SEEK_CUR);
}

bool set_stream_position(std::FILE* stream, std::int64_t pos) { return ::_fseeki64(stream, pos, SEEK_SET) == 0; }

std::int64_t stream_position(std::FILE* stream) { return ::_ftelli64(stream); }

int stream_getc(std::FILE* stream) { return std::getc(stream); }
int stream_putc(int c, std::FILE* stream) { return std::putc(c, stream); }

// The C run-time's fflush drops what an input stream has read ahead but
// leaves its descriptor past it; a seek to the stream's own position writes
// pending output, drops the read-ahead and puts the descriptor there.
int settle_stream(std::FILE* stream) {
  int saved = errno;
  int failed = 0;
  if (::_fseeki64(stream, 0, SEEK_CUR) != 0 && std::fflush(stream) != 0) failed = errno;
  errno = saved;
  return failed;
}

int commit(int fd) {
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0) return EBADF;
  // Consoles and pipes hold nothing for a disk.
  if ((st.st_mode & _S_IFMT) != _S_IFREG) return 0;
  return ::_commit(fd) == 0 ? 0 : errno;
}

std::FILE* open_separate(int fd, const Identity& id) { return open_duplicate(fd, id); }

// The units of the tool chain's run-time are found through its own calls.
int find_descriptor(const std::string&, const std::set<int>&) { return -1; }

// The run-time's statements are not seen on their way.
bool statements_noted() { return false; }

}  // namespace rt::unit_files
