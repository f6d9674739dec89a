/*
 * Fills the table of system-call entries, one capture-free lambda per field, each calling the C
 * library or, for clone_child, close_range, pidfd_open, pidfd_send_signal, capget and capset, the
 * raw syscall(2) interface. The initialisers are positional, so their order must match the field
 * order of SystemCalls exactly: a lambda whose signature matches a neighbouring field would
 * compile into the wrong slot. kSystemCalls keeps the real calls for good, while g_system_calls is
 * the mutable copy that the layer actually calls through and that tests overwrite.
 */
#include "platform/posix/system_calls.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace plat::posix {

// Each entry a function of its own with the table's exact type: the C
// library's declarations differ (open and fcntl take variadic arguments,
// some calls have no wrapper), and a lambda without captures converts to a
// pointer at compile time, which keeps the table constant-initialised.
constexpr SystemCalls kSystemCalls = {
    [](const char* p, int f, mode_t m) { return ::open(p, f, m); },
    [](int d, const char* p, int f, mode_t m) { return ::openat(d, p, f, m); },
    [](int fd, void* b, std::size_t n) { return ::read(fd, b, n); },
    [](int fd, const void* b, std::size_t n) { return ::write(fd, b, n); },
    [](int fd, off_t o, int w) { return ::lseek(fd, o, w); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](int fd, int c, int a) { return ::fcntl(fd, c, a); },
    [](const char* p, struct stat* s) { return ::stat(p, s); },
    [](const char* p, struct stat* s) { return ::lstat(p, s); },
    [](int fd, struct stat* s) { return ::fstat(fd, s); },
    [](int d, const char* p, struct stat* s, int f) { return ::fstatat(d, p, s, f); },
    [](int d, const char* p, int f, unsigned m, struct statx* s) { return ::statx(d, p, f, m, s); },
    [](const char* p, struct statvfs* s) { return ::statvfs(p, s); },
    [](const char* p, int m) { return ::access(p, m); },
    [](const char* p) { return ::opendir(p); },
    [](DIR* d) { return ::readdir(d); },
    [](DIR* d) { return ::closedir(d); },
    [](const char* p) { return ::unlink(p); },
    [](const char* a, const char* b) { return ::link(a, b); },
    [](const char* a, const char* b) { return ::rename(a, b); },
    [](int da, const char* a, int db, const char* b, unsigned f) { return ::renameat2(da, a, db, b, f); },
    [](const char* p, mode_t m) { return ::mkdir(p, m); },
    [](const char* p) { return ::rmdir(p); },
    [](const char* p) { return ::chdir(p); },
    [](char* b, std::size_t n) { return ::getcwd(b, n); },
    [](const char* p, char* r) { return ::realpath(p, r); },
    [](const char* p, char* b, std::size_t n) { return ::readlink(p, b, n); },
    [](int d, const char* p, const struct timespec t[2], int f) { return ::utimensat(d, p, t, f); },
    [](const char* p, mode_t m) { return ::chmod(p, m); },
    [](int fds[2], int f) { return ::pipe2(fds, f); },
    [](int d, int t, int p, int fds[2]) { return ::socketpair(d, t, p, fds); },
    []() { return ::fork(); },
    []() { return static_cast<pid_t>(::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0)); },
    [](const char* p, char* const a[], char* const e[]) { return ::execve(p, a, e); },
    [](unsigned first, unsigned last) { return static_cast<int>(::syscall(SYS_close_range, first, last, 0u)); },
    [](pid_t p, int* s, int o) { return ::waitpid(p, s, o); },
    [](idtype_t t, id_t i, siginfo_t* s, int o) { return ::waitid(t, i, s, o); },
    [](pid_t p, int s) { return ::kill(p, s); },
    [](pid_t p) { return static_cast<int>(::syscall(SYS_pidfd_open, p, 0)); },
    [](int fd, int s) { return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, s, nullptr, 0u)); },
    [](struct pollfd* f, nfds_t n, int t) { return ::poll(f, n, t); },
    [](int fd, const void* b, std::size_t n, int f) { return ::send(fd, b, n, f); },
    [](int fd, const struct msghdr* m, int f) { return ::sendmsg(fd, m, f); },
    [](int fd, struct msghdr* m, int f) { return ::recvmsg(fd, m, f); },
    [](const struct timespec* w, struct timespec* l) { return ::nanosleep(w, l); },
    [](int s, const struct sigaction* a, struct sigaction* o) { return ::sigaction(s, a, o); },
    [](int fd) { return ::isatty(fd); },
    [](int fd, char* b, std::size_t n) { return ::ttyname_r(fd, b, n); },
    [](char* b, std::size_t n) { return ::getlogin_r(b, n); },
    [](uid_t u, struct passwd* pw, char* b, std::size_t n, struct passwd** f) {
      // getpwuid_r reports failure by returning an error number rather than -1 with errno, and a
      // return of 0 with a null *found means the user does not exist.
      return ::getpwuid_r(u, pw, b, n, f);
    },
    [](struct utsname* u) { return ::uname(u); },
    [](clockid_t c, const struct timespec* t) { return ::clock_settime(c, t); },
    [](int w, struct rusage* u) { return ::getrusage(w, u); },
    [](pid_t p, const struct iovec* l, unsigned long ln, const struct iovec* r, unsigned long rn, unsigned long f) {
      // Returns the number of bytes copied, or -1 with errno set; a partial copy can return fewer
      // bytes than the local vectors ask for.
      return ::process_vm_readv(p, l, ln, r, rn, f);
    },
    [](void* h, void* d) { return ::syscall(SYS_capget, h, d); },
    [](void* h, void* d) { return ::syscall(SYS_capset, h, d); },
};

// Copied from kSystemCalls at compile time (constinit), so it already holds the real calls before
// any dynamic initialiser runs; a test restores an entry by copying it back from kSystemCalls.
constinit SystemCalls g_system_calls = kSystemCalls;

}  // namespace plat::posix
