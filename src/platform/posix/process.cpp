#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/errors.h"
#include "platform/fpu.h"
#include "platform/posix/handle_table.h"
#include "platform/posix/native.h"
#include "platform/posix/system_calls.h"

extern char** environ;

namespace plat {

namespace {

// Argument texts and the null-ended vector that points into them.
struct ArgumentVector {
  std::vector<char> text;
  std::vector<char*> argv;
};

ArgumentVector split(const char* command_line) {
  ArgumentVector a;
  a.text.resize(std::strlen(command_line) + 1);
  int n = split_command_line(command_line, a.text.data());
  char* p = a.text.data();
  for (int i = 0; i < n; ++i, p += std::strlen(p) + 1) a.argv.push_back(p);
  a.argv.push_back(nullptr);
  return a;
}

bool is_executable_file(const posix::NativePath& path) {
  struct stat st;
  return posix::sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         posix::sys().access(path.c_str(), X_OK) == 0;
}

// Whether a program may be started from path; when not, the Linux errno
// ENOENT, or EACCES for a name that exists, is kept in native_error.
bool may_start(const std::optional<posix::NativePath>& path, int& native_error) {
  if (!path) return false;
  if (is_executable_file(*path)) return true;
  if (posix::sys().access(path->c_str(), F_OK) == 0) native_error = EACCES;
  return false;
}

// The program a name without a directory part names in the current
// directory, when it is an executable regular file there (native_error as
// may_start keeps it). Windows looks there before PATH, in _spawnlp, in
// CreateProcessA and in the command interpreter; this is the one place that
// does it here, for RUNQQ, CreateProcessA and the commands of SYSTEM and
// SYSTEMQQ alike.
std::optional<posix::NativePath> in_current_directory(const char* file, int& native_error) {
  std::uint32_t error = 0;
  std::optional<posix::NativePath> found = posix::to_native((std::string("./") + file).c_str(), &error);
  return may_start(found, native_error) ? found : std::nullopt;
}

bool has_directory_part(const char* file) {
  bool drive = ((file[0] >= 'A' && file[0] <= 'Z') || (file[0] >= 'a' && file[0] <= 'z')) && file[1] == ':';
  return drive || std::strpbrk(file, "/\\") != nullptr;
}

// Finds file the way the C run-time's spawning calls and CreateProcessA do
// on Windows: a name with a directory or a drive in it is taken as it is;
// any other name is looked for in the current directory, then in the
// directories of PATH (an empty entry is the current directory too). Empty
// when not found, with the Linux errno ENOENT, or EACCES when a file of the
// name was met that may not be run, in native_error.
std::optional<posix::NativePath> find_program(const char* file, int& native_error) {
  native_error = ENOENT;
  if (file == nullptr || *file == '\0') return std::nullopt;
  std::uint32_t error = 0;
  if (has_directory_part(file)) {
    std::optional<posix::NativePath> found = posix::to_native(file, &error);
    return may_start(found, native_error) ? found : std::nullopt;
  }
  if (std::optional<posix::NativePath> here = in_current_directory(file, native_error)) return here;
  std::string dirs;
  if (!posix::read_environment("PATH", dirs)) dirs = "/bin:/usr/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + file;
    std::optional<posix::NativePath> found = posix::to_native(candidate.c_str(), &error);
    if (may_start(found, native_error)) return found;
    start = end + 1;
  }
  return std::nullopt;
}

// Words the POSIX shell reads as its own before it looks for a program:
// its reserved words and built-in commands (those of dash and of bash as
// /bin/sh). Such a word stays the shell's, as the internal commands of the
// Windows interpreter come before any program of the current directory.
constexpr const char* kShellWords[] = {
    "alias",   "bg",      "bind",     "break",   "builtin",  "caller",  "case",     "cd",      "chdir",
    "command", "compgen", "complete", "continue", "declare", "dirs",    "disown",   "do",      "done",
    "echo",    "elif",    "else",     "enable",  "esac",     "eval",    "exec",     "exit",    "export",
    "false",   "fc",      "fg",       "fi",      "for",      "function", "getopts", "hash",    "help",
    "history", "if",      "in",       "jobs",    "kill",     "let",     "local",    "logout",  "mapfile",
    "popd",    "printf",  "pushd",    "pwd",     "read",     "readarray", "readonly", "return", "select",
    "set",     "shift",   "shopt",    "source",  "suspend",  "test",    "then",     "time",    "times",
    "trap",    "true",    "type",     "typeset", "ulimit",   "umask",   "unalias",  "unset",   "until",
    "wait",    "while",   "coproc",   "compopt",
};

// Bytes the shell takes literally in a word, whatever surrounds them: a
// word of these alone means itself, with nothing to expand, quote or
// match. Bytes above 127 are the letters of other scripts.
bool is_plain_word_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == '+' || c >= 0x80;
}

// A shell command whose program is found where Windows' interpreter finds
// it: when the command's first word is a plain word (is_plain_word_byte)
// with no directory part that names an executable regular file in the
// current directory, and is not one of the shell's own words, "./" goes
// before it; the rest of the command is left exactly as it was. A first
// word that is quoted, expanded, or ends in anything but a blank, a line
// end or an operator that ends a command (";", "&", "|", "<", ">") is not
// looked at: the shell alone could tell which program it names, and the
// command keeps the meaning the caller gave it.
std::string from_current_directory(const std::string& command) {
  std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return command;
  std::size_t end = start;
  bool digits_only = true;
  while (end < command.size() && is_plain_word_byte(static_cast<unsigned char>(command[end]))) {
    digits_only = digits_only && command[end] >= '0' && command[end] <= '9';
    ++end;
  }
  if (end == start) return command;
  if (end < command.size()) {
    char next = command[end];
    // A run of digits before "<" or ">" is the redirection's descriptor.
    bool redirection = next == '<' || next == '>';
    if (std::strchr(" \t\n;&|", next) == nullptr && !(redirection && !digits_only)) return command;
    // In a double-byte character set (GBK, Big5) a byte above 127 may lead
    // a character whose second byte is "|": a shell that reads the set
    // would take both into the word.
    if (next == '|' && static_cast<unsigned char>(command[end - 1]) >= 0x80) return command;
  }
  std::string word = command.substr(start, end - start);
  for (const char* own : kShellWords)
    if (word == own) return command;
  int native_error = 0;
  if (!in_current_directory(word.c_str(), native_error)) return command;
  return command.substr(0, start) + "./" + command.substr(start);
}

int pidfd_open(pid_t pid) { return posix::sys().pidfd_open(pid); }

// Writes all of n bytes, or as many as the pipe takes (async-signal-safe).
void write_all(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = posix::sys().write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

bool read_all(int fd, void* data, std::size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = posix::sys().read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// The waiter's reports on its channel: first where the program stands
// (its process id, with a pidfd on it, or the errno of the failure to
// start it), then, when it has ended, its wait status.
struct StartReport {
  int pid = 0;
  int error = 0;
};
struct EndReport {
  int status = 0;
};

void send_started(int channel, const StartReport& report, int pidfd) {
  iovec data = {const_cast<StartReport*>(&report), sizeof report};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr m{};
  m.msg_iov = &data;
  m.msg_iovlen = 1;
  if (pidfd >= 0) {
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &pidfd, sizeof pidfd);
  }
  while (posix::sys().sendmsg(channel, &m, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

// The waiter: runs in a child of the caller, so it may use only calls that
// are safe after fork in a process with threads. Its own pipes are its
// alone: no other thread of the caller can hand them on. It never returns.
[[noreturn]] void run_waiter(int channel, const char* path, char* const* argv, bool inherit_handles) {
  // Its program's status must reach it whatever the caller's handling.
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  posix::sys().sigaction(SIGCHLD, &dfl, nullptr);
  StartReport report;
  int exec_report[2];
  if (posix::sys().pipe2(exec_report, O_CLOEXEC) != 0) {
    report.error = errno;
    send_started(channel, report, -1);
    ::_exit(0);
  }
  // A plain fork by the system call (clone with only the exit signal, as
  // every Linux processor has it), without the C library's fork handlers.
  pid_t pid = posix::sys().clone_child();
  if (pid == 0) {
    if (!inherit_handles) {
      // Only the standard descriptors go on, and the report pipe until the
      // program runs.
      unsigned keep = static_cast<unsigned>(exec_report[1]);
      if (keep > 3) posix::sys().close_range(3u, keep - 1);
      posix::sys().close_range(keep + 1, ~0u);
    }
    posix::sys().execve(path, argv, environ);
    int e = errno;
    write_all(exec_report[1], &e, sizeof e);
    ::_exit(127);
  }
  posix::sys().close(exec_report[1]);
  if (pid < 0) {
    report.error = errno;
    send_started(channel, report, -1);
    ::_exit(0);
  }
  int status = 0;
  int exec_error = 0;
  if (read_all(exec_report[0], &exec_error, sizeof exec_error)) {
    while (posix::sys().waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    report.error = exec_error;
    send_started(channel, report, -1);
    ::_exit(0);
  }
  int pidfd = pidfd_open(pid);  // safe: the program is not reaped before the wait below
  report.pid = pid;
  report.error = pidfd < 0 ? errno : 0;
  send_started(channel, report, pidfd);
  while (posix::sys().waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  EndReport end{status};
  while (posix::sys().send(channel, &end, sizeof end, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  ::_exit(0);
}

// Waits until the waiter's channel holds a report or the waiter has ended,
// and reads the report (with a descriptor that comes with it, when fd is
// not null). False when the waiter ended without one (errno 0), or with the
// errno of a call that failed (poll or recvmsg short of memory), which is
// then the caller's cause. Never relies on the channel's other end being
// closed: processes that other threads fork at the same moment may hold it.
bool receive(const posix::Waiter& w, void* data, std::size_t size, int* fd) {
  for (;;) {
    pollfd p[2] = {{w.channel, POLLIN, 0}, {w.descriptor, POLLIN, 0}};
    if (posix::sys().poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    iovec v = {data, size};
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    ssize_t n = posix::sys().recvmsg(w.channel, &m, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    if (n > 0) {
      int passed = -1;
      for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
          std::memcpy(&passed, CMSG_DATA(c), sizeof passed);
      if (fd != nullptr)
        *fd = passed;
      else if (passed >= 0)
        posix::sys().close(passed);
      return static_cast<std::size_t>(n) == size;
    }
    // An interrupted read is made again; a report the waiter sent before it
    // ended is there by the time its end is seen.
    if (n < 0 && (errno == EINTR || (errno == EAGAIN && p[1].revents == 0))) continue;
    if (n >= 0 || errno == EAGAIN) errno = 0;
    return false;
  }
}

// Waiters whose handles were closed before they ended (pidfds): reaped as
// soon as they have ended, so that none is left behind as a zombie.
std::mutex orphans_lock;
std::vector<int> orphans;

// Reaps the waiter behind pidfd when it has ended (or waits for it when
// block is true); false while it runs. Waiting through the pidfd never
// takes another child that has come to carry the same process id.
bool reap(int pidfd, bool block) {
  siginfo_t info;
  for (;;) {
    std::memset(&info, 0, sizeof info);
    if (posix::sys().waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info,
                            WEXITED | (block ? 0 : WNOHANG)) == 0)
      return info.si_pid != 0;
    if (errno != EINTR) return true;  // reaped already: ignored SIGCHLD, or the program's own wait
  }
}

void reap_orphans() {
  std::lock_guard<std::mutex> g(orphans_lock);
  std::erase_if(orphans, [](int pidfd) {
    if (!reap(pidfd, false)) return false;
    posix::sys().close(pidfd);
    return true;
  });
}

// Starts path with argv. The new process is a child of a waiter, a child of
// the caller's that reports the process's end on a channel; the process is
// running its program (or has ended) when this returns. Returns a pidfd on
// it, or -1 with the Linux errno of the failure.
int start_process(const posix::NativePath& program, char* const* argv, bool inherit_handles, pid_t& pid_out,
                  posix::Waiter& w) {
  const char* path = program.c_str();
  reap_orphans();
  int channel[2];
  if (posix::sys().socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0) return -1;
  pid_t waiter;
  {
    // The new process's environment is the caller's as it stands at the
    // fork, never one another thread is changing.
    std::lock_guard<std::mutex> g(posix::environment_lock());
    waiter = posix::sys().fork();
    if (waiter == 0) {
      posix::sys().close(channel[0]);
      run_waiter(channel[1], path, argv, inherit_handles);
    }
  }
  int e = errno;
  posix::sys().close(channel[1]);
  if (waiter < 0) {
    posix::sys().close(channel[0]);
    errno = e;
    return -1;
  }
  w.pid = waiter;
  w.channel = channel[0];
  w.descriptor = pidfd_open(waiter);  // safe: the waiter is not reaped before release_waiter
  StartReport report;
  int fd = -1;
  if (w.descriptor < 0) {
    report.error = errno;
    posix::sys().kill(waiter, SIGKILL);
  } else if (!receive(w, &report, sizeof report, &fd)) {
    report.error = errno != 0 ? errno : EAGAIN;
  }
  if (report.error == 0 && fd < 0) report.error = EAGAIN;
  if (report.error != 0) {
    if (fd >= 0) posix::sys().close(fd);
    posix::release_waiter(w, true);
    errno = report.error;
    return -1;
  }
  pid_out = report.pid;
  return fd;
}

// The exit code of a process the waiter reported ended with status: its
// own, or 128 and the number of the signal that ended it.
std::uint32_t exit_code_of(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
}

}  // namespace

std::optional<bool> posix::has_ended(int pidfd) {
  pollfd p = {pidfd, POLLIN, 0};
  while (posix::sys().poll(&p, 1, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  return (p.revents & POLLIN) != 0;
}

void posix::release_waiter(const Waiter& w, bool wait) {
  if (w.pid == 0) return;
  if (w.channel >= 0) posix::sys().close(w.channel);
  if (w.descriptor < 0) {
    while (posix::sys().waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return;
  }
  if (reap(w.descriptor, wait)) {
    posix::sys().close(w.descriptor);
    return;
  }
  std::lock_guard<std::mutex> g(orphans_lock);
  try {
    orphans.push_back(w.descriptor);
  } catch (const std::bad_alloc&) {
    posix::sys().close(w.descriptor);  // left to the program's own waits
  }
}

const char* default_command_interpreter() { return "/bin/sh"; }

bool CreateProcessA(const char* application, const char* command_line, bool inherit_handles,
                    ProcessInformation* info) {
  if (command_line == nullptr) command_line = "";
  std::optional<posix::NativePath> native;
  std::string program;
  ArgumentVector args;
  std::string interpreter_command;
  std::uint32_t error = 0;
  int native_error = ENOENT;
  if (application != nullptr && std::strncmp(command_line, "/c ", 3) == 0) {
    native = posix::to_native(application, &error);
    if (!native) return SetLastError(posix::win32_error_from_native(ENOENT)), false;
    program = native->str();
    interpreter_command = from_current_directory(command_line + 3);
    args.argv = {program.data(), const_cast<char*>("-c"), interpreter_command.data(), nullptr};
  } else {
    args = split(command_line);
    if (application != nullptr)
      native = posix::to_native(application, &error);
    else if (args.argv.size() >= 2)
      native = find_program(args.argv[0], native_error);
    if (!native) {
      SetLastError(posix::win32_error_from_native(native_error));
      return false;
    }
    program = native->str();
    if (args.argv.size() < 2) args.argv.insert(args.argv.begin(), program.data());
  }
  pid_t pid = 0;
  posix::Waiter waiter;
  int fd = start_process(*native, args.argv.data(), inherit_handles, pid, waiter);
  if (fd < 0) {
    SetLastError(posix::win32_error_from_native(errno));
    return false;
  }
  if (info == nullptr) {
    posix::sys().close(fd);
    posix::release_waiter(waiter, false);
    return true;
  }
  // Without memory for a handle the call fails (last error 8), although the
  // process has started.
  info->process = posix::open_process_handle(fd, waiter);
  info->process_id = static_cast<std::uint32_t>(pid);
  return info->process != nullptr;
}

bool GetExitCodeProcess(HANDLE handle, std::uint32_t* code) {
  std::shared_ptr<posix::ProcessObject> process = posix::find_handle_of<posix::ProcessObject>(handle);
  if (process == nullptr || process->waiter.pid == 0 || code == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  std::lock_guard<std::mutex> g(process->lock);
  if (!process->have_exit_code) {
    // A process whose end cannot be looked at is not said to be running:
    // its caller would take STILL_ACTIVE (259) for its exit code.
    std::optional<bool> ended = posix::has_ended(process->descriptor);
    if (!ended) {
      SetLastError(posix::win32_error_from_native(errno));
      return false;
    }
    if (!*ended) {
      *code = kStillActive;
      return true;
    }
    EndReport end;
    if (!receive(process->waiter, &end, sizeof end, nullptr)) {
      SetLastError(errno != 0 ? posix::win32_error_from_native(errno) : kErrorInvalidHandle);
      return false;
    }
    process->exit_code = exit_code_of(end.status);
    process->have_exit_code = true;
    posix::release_waiter(process->waiter, true);
    process->waiter_done = true;
  }
  *code = process->exit_code;
  return true;
}

std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t milliseconds) {
  if (handle == GetCurrentProcess()) {
    // The caller does not end while it waits for itself.
    SleepEx(milliseconds, false);
    return kWaitTimeout;
  }
  std::shared_ptr<posix::ProcessObject> process = posix::find_handle_of<posix::ProcessObject>(handle);
  if (process == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return kWaitFailed;
  }
  timespec start;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int timeout = -1;
    if (milliseconds != kInfinite) {
      timespec now;
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      long long spent = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
      long long left = static_cast<long long>(milliseconds) - spent;
      if (left < 0) left = 0;
      timeout = left > INT_MAX ? INT_MAX : static_cast<int>(left);
    }
    pollfd p = {process->descriptor, POLLIN, 0};
    int n = posix::sys().poll(&p, 1, timeout);
    if (n > 0) {
      if (p.revents & POLLNVAL) break;
      return kWaitObject0;
    }
    if (n == 0 && timeout != INT_MAX) return kWaitTimeout;
    if (n < 0 && errno != EINTR) {
      SetLastError(posix::win32_error_from_native(errno));
      return kWaitFailed;
    }
  }
  SetLastError(kErrorInvalidHandle);
  return kWaitFailed;
}

std::uint32_t GetCurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

HANDLE OpenProcess(std::uint32_t /*access*/, bool /*inherit*/, std::uint32_t process_id) {
  if (process_id == 0 || process_id > static_cast<std::uint32_t>(INT_MAX)) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  pid_t pid = static_cast<pid_t>(process_id);
  int fd = pidfd_open(pid);
  if (fd < 0) {
    // No such process (or one that is not a process's leader) is the wrong
    // number; a failure for want of descriptors or memory says so.
    SetLastError(errno == EPERM   ? kErrorAccessDenied
                 : errno == ESRCH || errno == EINVAL ? kErrorInvalidParameter
                                                     : posix::win32_error_from_native(errno));
    return nullptr;
  }
  // The right to end it is checked when it is opened, as on Windows.
  if (posix::sys().pidfd_send_signal(fd, 0) != 0 && errno == EPERM) {
    posix::sys().close(fd);
    SetLastError(kErrorAccessDenied);
    return nullptr;
  }
  return posix::open_process_handle(fd);
}

bool TerminateProcess(HANDLE handle, std::uint32_t exit_code) {
  if (handle == GetCurrentProcess()) ::_exit(static_cast<int>(exit_code));
  std::shared_ptr<posix::ProcessObject> process = posix::find_handle_of<posix::ProcessObject>(handle);
  if (process == nullptr) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  // A process that has ended, waited for or not, cannot be ended again.
  // (When that cannot be told, the signal's answer tells it.)
  if (posix::has_ended(process->descriptor).value_or(false)) {
    SetLastError(kErrorAccessDenied);
    return false;
  }
  if (posix::sys().pidfd_send_signal(process->descriptor, SIGKILL) != 0) {
    SetLastError(errno == ESRCH || errno == EPERM ? kErrorAccessDenied : kErrorInvalidHandle);
    return false;
  }
  return true;
}

std::intptr_t _spawnlp(int mode, const char* file, const char* arg0, ...) {
  if (mode != _P_WAIT || file == nullptr) {
    set_errno(kEINVAL);
    return -1;
  }
  std::string line;
  va_list ap;
  va_start(ap, arg0);
  for (const char* a = arg0; a != nullptr; a = va_arg(ap, const char*)) {
    if (!line.empty()) line += ' ';
    line += a;
  }
  va_end(ap);
  ArgumentVector args = split(line.c_str());
  int native_error = ENOENT;
  std::optional<posix::NativePath> native = find_program(file, native_error);
  if (!native) {
    set_errno(posix::crt_errno_from_native(native_error));
    return -1;
  }
  std::string program = native->str();
  if (args.argv.size() < 2) args.argv.insert(args.argv.begin(), program.data());
  pid_t pid;
  posix::Waiter waiter;
  int fd = start_process(*native, args.argv.data(), true, pid, waiter);
  if (fd < 0) {
    set_errno(posix::crt_errno_from_native(errno));
    return -1;
  }
  posix::sys().close(fd);
  EndReport end;
  bool ended = receive(waiter, &end, sizeof end, nullptr);
  int e = errno;
  posix::release_waiter(waiter, true);
  if (!ended) {
    set_errno(e != 0 ? posix::crt_errno_from_native(e) : kEINVAL);
    return -1;
  }
  return static_cast<std::intptr_t>(exit_code_of(end.status));
}

void Sleep(std::uint32_t milliseconds) { SleepEx(milliseconds, false); }

std::uint32_t SleepEx(std::uint32_t milliseconds, bool /*alertable*/) {
  if (milliseconds == 0) {
    ::sched_yield();
    return 0;
  }
  if (milliseconds == kInfinite) {
    for (;;) ::pause();
  }
  timespec left = {static_cast<time_t>(milliseconds / 1000),
                   static_cast<long>(milliseconds % 1000) * 1000000L};
  while (posix::sys().nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return 0;
}

namespace {
std::atomic<std::uint32_t> error_mode{0};
}  // namespace

std::uint32_t SetErrorMode(std::uint32_t mode) { return error_mode.exchange(mode); }

// ---- signals -----------------------------------------------------------------

namespace {

struct SignalRow {
  int crt;
  int native;
};
constexpr SignalRow kSignals[] = {
    {kSigInt, SIGINT},   {kSigIll, SIGILL},   {kSigFpe, SIGFPE},
    {kSigSegv, SIGSEGV}, {kSigTerm, SIGTERM}, {kSigAbrt, SIGABRT},
};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The handler the program installed for each row, while the row's signal
// is caught by deliver().
std::atomic<SignalHandler> installed[kSignalCount];

int row_of_crt(int crt) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i].crt == crt) return i;
  return -1;
}

void deliver(int native) {
  // The handler is used once: the default comes back before it runs (set
  // here too, as the system keeps some signals' handlers on delivery).
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  posix::sys().sigaction(native, &dfl, nullptr);
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i].native != native) continue;
    SignalHandler h = installed[i].exchange(kSigDfl);
    if (h == kSigDfl)
      ::raise(native);
    else if (h != kSigIgn)
      h(kSignals[i].crt);
    return;
  }
}

}  // namespace

int native_signal(int crt_signal) {
  int row = row_of_crt(crt_signal);
  return row < 0 ? 0 : kSignals[row].native;
}

// SIGFPE belongs to the floating-point layer, which resumes a trapping
// instruction with its masked result when the handler returns (a plain
// handler would trap again on the same instruction for ever). The C
// run-time calls a SIGFPE handler with the exception code as a second
// argument, which a handler of one argument does not see.
SignalHandler signal_fpe(SignalHandler handler) {
  FpeHandler wanted = handler == kSigDfl ? sigfpe_default()
                      : handler == kSigIgn
                          ? sigfpe_ignore()
                          : reinterpret_cast<FpeHandler>(reinterpret_cast<void (*)()>(handler));
  FpeHandler previous = signal(kSIGFPE, wanted);
  if (previous == sigfpe_default()) return kSigDfl;
  if (previous == sigfpe_ignore()) return kSigIgn;
  if (previous == sigfpe_error()) return kSigErr;
  return reinterpret_cast<SignalHandler>(reinterpret_cast<void (*)()>(previous));
}

SignalHandler signal(int crt_signal, SignalHandler handler) {
  if (crt_signal == kSigFpe) return signal_fpe(handler);
  int row = row_of_crt(crt_signal);
  if (row < 0) {
    set_errno(kEINVAL);
    return kSigErr;
  }
  int native = kSignals[row].native;
  struct sigaction old;
  posix::sys().sigaction(native, nullptr, &old);
  SignalHandler previous;
  if (old.sa_handler == SIG_DFL)
    previous = kSigDfl;
  else if (old.sa_handler == SIG_IGN)
    previous = kSigIgn;
  else if (old.sa_handler == deliver)
    previous = installed[row].load();
  else
    previous = reinterpret_cast<SignalHandler>(old.sa_handler);

  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  sigemptyset(&act.sa_mask);
  if (handler == kSigDfl) {
    act.sa_handler = SIG_DFL;
  } else if (handler == kSigIgn) {
    act.sa_handler = SIG_IGN;
  } else {
    installed[row].store(handler);
    act.sa_handler = deliver;
    act.sa_flags = SA_RESETHAND | SA_NODEFER;
  }
  if (posix::sys().sigaction(native, &act, nullptr) != 0) {
    set_errno(kEINVAL);
    return kSigErr;
  }
  return previous;
}

int raise(int crt_signal) {
  int native = native_signal(crt_signal);
  if (native == 0) {
    set_errno(kEINVAL);
    return -1;
  }
  return ::raise(native);
}

}  // namespace plat
