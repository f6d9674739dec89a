// The operating-system calls the Linux layer makes, in one table of function
// pointers. The layer calls the system through it and nowhere else (the
// environment's own calls aside), so that a test can replace one call with
// one that fails the way the system can fail (EIO half way through a
// rename, ENOSPC on the second mkdir, EINTR anywhere) and check that the
// routine over it reports the failure and leaves nothing half done.
//
// Left out are calls that cannot fail (getpid, getuid, clock_gettime,
// sysconf, sched_yield) or that end or stop the caller (_exit, raise,
// pause), and the C library's streams on /proc files.
//
// A call through the table costs one load of a pointer from a global: no
// lock, no allocation. The table is constant-initialised, so that it is
// ready before any constructor of another file runs.
#pragma once

#include <dirent.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <cstddef>
#include <type_traits>

namespace plat::posix {

struct SystemCalls {
  // ---- descriptors ----
  int (*open)(const char* path, int flags, mode_t mode);
  int (*openat)(int dir, const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* buffer, std::size_t size);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*fcntl)(int fd, int command, int argument);
  // ---- names and their status ----
  int (*stat)(const char* path, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  int (*fstat)(int fd, struct stat* st);
  int (*fstatat)(int dir, const char* path, struct stat* st, int flags);
  int (*statx)(int dir, const char* path, int flags, unsigned mask, struct statx* sx);
  int (*statvfs)(const char* path, struct statvfs* sv);
  int (*access)(const char* path, int mode);
  DIR* (*opendir)(const char* path);
  struct dirent* (*readdir)(DIR* d);
  int (*closedir)(DIR* d);
  int (*unlink)(const char* path);
  int (*link)(const char* from, const char* to);
  int (*rename)(const char* from, const char* to);
  int (*renameat2)(int from_dir, const char* from, int to_dir, const char* to, unsigned flags);
  int (*mkdir)(const char* path, mode_t mode);
  int (*rmdir)(const char* path);
  int (*chdir)(const char* path);
  char* (*getcwd)(char* buffer, std::size_t size);
  char* (*realpath)(const char* path, char* resolved);
  ssize_t (*readlink)(const char* path, char* buffer, std::size_t size);
  int (*utimensat)(int dir, const char* path, const struct timespec times[2], int flags);
  int (*chmod)(const char* path, mode_t mode);
  // ---- processes ----
  int (*pipe2)(int fds[2], int flags);
  int (*socketpair)(int domain, int type, int protocol, int fds[2]);
  pid_t (*fork)();
  // clone(2) with SIGCHLD and nothing shared: a child that starts no
  // handlers of pthread_atfork (the command's process, which execs at once).
  pid_t (*clone_child)();
  int (*execve)(const char* path, char* const argv[], char* const envp[]);
  int (*close_range)(unsigned first, unsigned last);
  pid_t (*waitpid)(pid_t pid, int* status, int options);
  int (*waitid)(idtype_t type, id_t id, siginfo_t* info, int options);
  int (*kill)(pid_t pid, int signal);
  int (*pidfd_open)(pid_t pid);
  int (*pidfd_send_signal)(int pidfd, int signal);
  int (*poll)(struct pollfd* fds, nfds_t count, int timeout);
  ssize_t (*send)(int fd, const void* buffer, std::size_t size, int flags);
  ssize_t (*sendmsg)(int fd, const struct msghdr* message, int flags);
  ssize_t (*recvmsg)(int fd, struct msghdr* message, int flags);
  int (*nanosleep)(const struct timespec* wanted, struct timespec* left);
  int (*sigaction)(int signal, const struct sigaction* act, struct sigaction* old);
  // ---- the terminal, the user, the machine, the clock ----
  int (*isatty)(int fd);
  int (*ttyname_r)(int fd, char* buffer, std::size_t size);
  int (*getlogin_r)(char* buffer, std::size_t size);
  int (*getpwuid_r)(uid_t uid, struct passwd* pw, char* buffer, std::size_t size, struct passwd** found);
  int (*uname)(struct utsname* u);
  int (*clock_settime)(clockid_t clock, const struct timespec* ts);
  int (*getrusage)(int who, struct rusage* usage);
  // Reads the process's own memory with a call that fails (EFAULT) where a
  // read would fault: the floating-point trap's look at the instruction.
  ssize_t (*process_vm_readv)(pid_t pid, const struct iovec* local, unsigned long local_count,
                              const struct iovec* remote, unsigned long remote_count, unsigned long flags);
  long (*capget)(void* header, void* data);
  long (*capset)(void* header, void* data);
};

extern SystemCalls g_system_calls;

// The table the layer calls through; a test may change its entries (and
// must put them back: tests/unit/support/system_call_swap.h does both).
inline SystemCalls& sys() { return g_system_calls; }

// The calls as the system makes them, for a replacement that fails some
// calls and hands the others on.
extern const SystemCalls kSystemCalls;

// Makes a call again while the system says a signal interrupted it (a slow
// device, a network or FUSE file system, a pipe): the layer's callers
// never see EINTR of a call that they could simply make again. Failure is
// -1 (or a negative count) or a null pointer, as each call has it. Not for
// close, whose descriptor is gone even when it says EINTR, nor for readdir,
// whose null at the end leaves errno as it was.
template <class R, class... P, class... A>
R again(R (*call)(P...), A... args) {
  for (;;) {
    R r = call(args...);
    bool failed;
    if constexpr (std::is_pointer_v<R>) {
      failed = r == nullptr;
    } else {
      failed = r < 0;
    }
    if (!failed || errno != EINTR) return r;
  }
}

}  // namespace plat::posix
