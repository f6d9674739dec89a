#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/errors.h"
#include "platform/posix/native.h"
#include "platform/posix/system_calls.h"

namespace plat {

namespace {

// A handle is its descriptor plus one, so that descriptor 0 is not the null
// handle.
HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd) + 1); }

int fd_of(HANDLE h) {
  auto v = reinterpret_cast<std::intptr_t>(h);
  if (h == INVALID_HANDLE_VALUE || v <= 0) return -1;
  return static_cast<int>(v - 1);
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// ---- putting the terminal back when a signal ends the process ----------
//
// While the modes of a terminal differ from what they were before the
// library changed them, every signal whose action is to end the process
// (and that the program has not taken for itself) first restores the
// original modes, then ends the process as it would have.

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGABRT,   SIGBUS,
                                  SIGFPE,  SIGSEGV, SIGPIPE, SIGALRM, SIGTERM,   SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
constexpr int kSignalCount = static_cast<int>(sizeof kEndingSignals / sizeof kEndingSignals[0]);

struct Guard {
  std::mutex lock;
  bool armed = false;
  int fd = -1;
  termios original{};
  bool taken[kSignalCount] = {};
};

Guard& guard() {
  static Guard g;
  return g;
}

// What the signal handler reads: written before the handler is installed.
volatile sig_atomic_t restore_fd = -1;
termios restore_modes{};

extern "C" void restore_and_end(int sig) {
  int saved_errno = errno;
  if (restore_fd >= 0) tcsetattr(restore_fd, TCSANOW, &restore_modes);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  errno = saved_errno;  // only reached for a signal whose default is not to end
}

void arm_locked(Guard& g, int fd, const termios& original) {
  g.armed = true;
  g.fd = fd;
  g.original = original;
  restore_modes = original;
  restore_fd = fd;
  struct sigaction ours {};
  ours.sa_handler = restore_and_end;
  sigemptyset(&ours.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    g.taken[i] = false;
    if (sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
    bool is_default = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
    if (is_default && sigaction(kEndingSignals[i], &ours, nullptr) == 0) g.taken[i] = true;
  }
}

void disarm_locked(Guard& g) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (!g.taken[i]) continue;
    struct sigaction current {};
    sigaction(kEndingSignals[i], nullptr, &current);
    // Leave a handler alone that the program installed in the meantime.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == restore_and_end) {
      struct sigaction dfl {};
      dfl.sa_handler = SIG_DFL;
      sigemptyset(&dfl.sa_mask);
      sigaction(kEndingSignals[i], &dfl, nullptr);
    }
    g.taken[i] = false;
  }
  restore_fd = -1;
  g.armed = false;
  g.fd = -1;
}

// Sets the terminal's modes, keeping the guard: armed with the modes the
// terminal had before the first change, disarmed when they are back.
bool set_terminal(int fd, const termios& wanted) {
  Guard& g = guard();
  std::lock_guard<std::mutex> hold(g.lock);
  termios current{};
  if (tcgetattr(fd, &current) != 0) return false;
  if (!g.armed && !same_modes(current, wanted)) arm_locked(g, fd, current);
  int rc;
  do {
    rc = tcsetattr(fd, TCSANOW, &wanted);
  } while (rc != 0 && errno == EINTR);
  if (g.armed && g.fd == fd && same_modes(wanted, g.original)) disarm_locked(g);
  return rc == 0;
}

std::uint32_t mode_bits(const termios& t) {
  std::uint32_t mode = 0;
  if (t.c_lflag & ISIG) mode |= kEnableProcessedInput;
  if (t.c_lflag & ICANON) mode |= kEnableLineInput;
  if (t.c_lflag & ECHO) mode |= kEnableEchoInput;
  return mode;
}

// A line feed that a line-mode read could not fit after its carriage return.
std::atomic<bool> pending_line_feed{false};

ssize_t read_retrying(int fd, void* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = posix::sys().read(fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

// The keyboard: standard input when it is a terminal, else the controlling
// terminal (opened for the call: *opened is then true), else -1.
int open_keyboard(bool* opened) {
  *opened = false;
  if (isatty(0)) return 0;
  int fd = posix::sys().open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC, 0);
  if (fd >= 0) *opened = true;
  return fd;
}

void close_keyboard(int fd, bool opened) {
  if (opened) posix::sys().close(fd);
}

// ---- keys that a terminal sends as escape sequences ---------------------
//
// The console gives such a key (an arrow, Home, a function key) as two
// codes: 224 or 0, then the key's code. The second, and the bytes of a
// sequence this table does not know, wait here for the next calls.

std::mutex queued_lock;
std::string queued_keys;

// How long the rest of an escape sequence may take to arrive; a lone Escape
// key is known by the silence after it.
constexpr int kEscapeWaitMs = 50;

bool byte_within(int fd, unsigned char* c) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, kEscapeWaitMs) <= 0) return false;
  return read_retrying(fd, c, 1) == 1;
}

// The bytes after an Escape that belong to the same key: "[" parameters
// and a final byte, "O" and one byte, or one other byte.
std::string read_escape_rest(int fd) {
  std::string rest;
  unsigned char c;
  if (!byte_within(fd, &c)) return rest;
  rest += static_cast<char>(c);
  if (c == 'O') {
    if (byte_within(fd, &c)) rest += static_cast<char>(c);
  } else if (c == '[') {
    while (rest.size() < 16 && byte_within(fd, &c)) {
      rest += static_cast<char>(c);
      if (c >= 0x40 && c <= 0x7e) break;  // the final byte
    }
  }
  return rest;
}

// The console's codes for the key sent as Escape + rest: {prefix, code}
// for a key the table knows, else Escape and the bytes as they came.
std::string console_codes(const std::string& rest) {
  constexpr char kGray = static_cast<char>(224);
  auto key = [](char prefix, int code) { return std::string{prefix, static_cast<char>(code)}; };
  char final = rest.size() >= 2 ? rest.back() : 0;
  bool ss3 = rest.size() == 2 && rest[0] == 'O';
  bool csi = rest.size() >= 2 && rest[0] == '[';
  if (ss3 || csi) {
    switch (final) {
      case 'A': return key(kGray, 72);   // up
      case 'B': return key(kGray, 80);   // down
      case 'C': return key(kGray, 77);   // right
      case 'D': return key(kGray, 75);   // left
      case 'H': return key(kGray, 71);   // home
      case 'F': return key(kGray, 79);   // end
      case 'P': case 'Q': case 'R': case 'S':
        return key(0, 59 + (final - 'P'));  // F1 to F4
    }
  }
  if (csi && final == '~') {
    int n = std::atoi(rest.c_str() + 1);  // the first parameter
    switch (n) {
      case 1: case 7: return key(kGray, 71);  // home
      case 2: return key(kGray, 82);          // insert
      case 3: return key(kGray, 83);          // delete
      case 4: case 8: return key(kGray, 79);  // end
      case 5: return key(kGray, 73);          // page up
      case 6: return key(kGray, 81);          // page down
      case 11: case 12: case 13: case 14: case 15: return key(0, 59 + n - 11);  // F1 to F5
      case 17: case 18: case 19: case 20: case 21: return key(0, 64 + n - 17);  // F6 to F10
      case 23: return key(kGray, 133);  // F11
      case 24: return key(kGray, 134);  // F12
    }
  }
  return "\x1b" + rest;
}

// ---- the keyboard session ----------------------------------------------
//
// From the first call of _getch or _kbhit on a terminal until the process
// ends, the keyboard stays in raw input without echo, as a console does for
// a program that reads keys: keys typed between two calls are neither shown
// nor edited nor turned into signals by the terminal, and arrive as they
// would for a call that waits. The modes the terminal had come back at exit
// (and, through the guard, on every signal that ends the process), and for
// as long as the process is stopped.

struct Keyboard {
  std::mutex lock;
  bool started = false;
  int fd = -1;
  termios original{};  // the modes before the session, for the erase key
  termios raw{};
};

Keyboard& keyboard() {
  static Keyboard k;
  return k;
}

// Puts the modes the terminal had before any change of ours back (at exit).
void end_keyboard_session() {
  Guard& g = guard();
  std::lock_guard<std::mutex> hold(g.lock);
  if (!g.armed) return;
  tcsetattr(g.fd, TCSANOW, &g.original);
  disarm_locked(g);
}

// A stop: the modes the program found go back while the process is
// stopped, and the session's come back when it goes on.
extern "C" void restore_and_stop(int sig) {
  int saved_errno = errno;
  int fd = restore_fd;
  termios now{};
  bool have = fd >= 0 && tcgetattr(fd, &now) == 0;
  if (have) tcsetattr(fd, TCSANOW, &restore_modes);
  struct sigaction dfl {}, ours {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);  // stops here until SIGCONT
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  sigaction(sig, &ours, nullptr);
  if (have) tcsetattr(fd, TCSANOW, &now);
  errno = saved_errno;
}

// The keyboard's descriptor in the session's raw input (the session starts
// on the first call), with the modes from before in *original; -1 when
// there is no terminal to read keys from.
int raw_keyboard(termios* original) {
  Keyboard& k = keyboard();
  std::lock_guard<std::mutex> hold(k.lock);
  if (!k.started) {
    bool opened = false;
    int fd = open_keyboard(&opened);  // a /dev/tty opened here stays open
    if (fd < 0) return -1;
    if (tcgetattr(fd, &k.original) != 0) {
      close_keyboard(fd, opened);
      return -1;
    }
    k.fd = fd;
    k.raw = k.original;
    k.raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    k.raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON);
    k.raw.c_cc[VMIN] = 1;
    k.raw.c_cc[VTIME] = 0;
    k.started = true;
    std::atexit(end_keyboard_session);
    struct sigaction current {};
    if (sigaction(SIGTSTP, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL) {
      struct sigaction stop {};
      stop.sa_handler = restore_and_stop;
      sigemptyset(&stop.sa_mask);
      sigaction(SIGTSTP, &stop, nullptr);
    }
  }
  // Again on every call: a line read (GETSTRQQ) changes the modes for its
  // length, and a signal may have put them back.
  termios now{};
  if (tcgetattr(k.fd, &now) != 0) return -1;
  if (!same_modes(now, k.raw) && !set_terminal(k.fd, k.raw)) return -1;
  *original = k.original;
  return k.fd;
}

}  // namespace


HANDLE GetStdHandle(std::uint32_t which) {
  int fd = which == kStdInputHandle ? 0 : which == kStdOutputHandle ? 1 : which == kStdErrorHandle ? 2 : -1;
  if (fd < 0 || fcntl(fd, F_GETFD) < 0) {
    SetLastError(kErrorInvalidHandle);
    return INVALID_HANDLE_VALUE;
  }
  return handle_of(fd);
}

bool GetConsoleMode(HANDLE console, std::uint32_t* mode) {
  int fd = fd_of(console);
  termios t{};
  if (fd < 0 || mode == nullptr || !isatty(fd) || tcgetattr(fd, &t) != 0) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  *mode = mode_bits(t);
  return true;
}

bool SetConsoleMode(HANDLE console, std::uint32_t mode) {
  int fd = fd_of(console);
  termios t{};
  if (fd < 0 || !isatty(fd) || tcgetattr(fd, &t) != 0) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  bool back_to_original = false;
  {
    // Back to the mode the terminal had before the first change: all of
    // its settings come back, not only the three this mode shows.
    Guard& g = guard();
    std::lock_guard<std::mutex> hold(g.lock);
    if (g.armed && g.fd == fd && mode == mode_bits(g.original)) {
      t = g.original;
      back_to_original = true;
    }
  }
  if (!back_to_original) {
    auto set = [&](tcflag_t& flags, tcflag_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    set(t.c_lflag, ISIG, mode & kEnableProcessedInput);
    set(t.c_lflag, ICANON, mode & kEnableLineInput);
    set(t.c_lflag, ECHO, mode & kEnableEchoInput);
    if (mode & kEnableLineInput) {
      // Enter ends the line.
      t.c_iflag |= ICRNL;
      t.c_iflag &= ~(IGNCR | INLCR);
    } else {
      t.c_cc[VMIN] = 1;
      t.c_cc[VTIME] = 0;
    }
  }
  if (!set_terminal(fd, t)) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  return true;
}

bool ReadConsoleA(HANDLE console, void* buffer, std::uint32_t size, std::uint32_t* read,
                  void* /*reserved*/) {
  int fd = fd_of(console);
  termios t{};
  if (fd < 0 || !isatty(fd) || tcgetattr(fd, &t) != 0 || (buffer == nullptr && size > 0)) {
    SetLastError(kErrorInvalidHandle);
    return false;
  }
  auto* bytes = static_cast<char*>(buffer);
  std::uint32_t count = 0;
  if (size > 0 && pending_line_feed.exchange(false)) {
    bytes[0] = '\n';
    count = 1;
  } else if (size > 0) {
    ssize_t got = read_retrying(fd, bytes, size);
    if (got < 0) {
      posix::set_errno_from_native();
      SetLastError(kErrorInvalidHandle);
      return false;
    }
    count = static_cast<std::uint32_t>(got);
    if ((t.c_lflag & ICANON) && count > 0 && (bytes[count - 1] == '\n' || bytes[count - 1] == '\r')) {
      // The line end of a console line: carriage return, line feed. (A
      // carriage return ends the data when it was typed ahead while the
      // terminal was not translating it.)
      bytes[count - 1] = '\r';
      if (count < size)
        bytes[count++] = '\n';
      else
        pending_line_feed = true;
    }
  }
  if (read) *read = count;
  return true;
}

bool Beep(std::uint32_t /*frequency*/, std::uint32_t duration) {
  int fd = posix::sys().open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
  if (fd >= 0) {
    ssize_t ignored = posix::sys().write(fd, "\a", 1);
    (void)ignored;
    posix::sys().close(fd);
  }
  // The tone's length: the call returns when it would be over.
  timespec left{static_cast<time_t>(duration / 1000), static_cast<long>(duration % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return true;
}

int _getch() {
  {
    std::lock_guard<std::mutex> hold(queued_lock);
    if (!queued_keys.empty()) {
      unsigned char next = static_cast<unsigned char>(queued_keys.front());
      queued_keys.erase(0, 1);
      return next;
    }
  }
  termios original{};
  int fd = raw_keyboard(&original);
  unsigned char c = 0;
  if (fd < 0) {
    // No keyboard at all: the next byte of standard input.
    return read_retrying(0, &c, 1) == 1 ? c : 0;
  }
  ssize_t got = read_retrying(fd, &c, 1);
  std::string keys;
  if (got == 1 && c == 0x1b) keys = console_codes(read_escape_rest(fd));
  if (got != 1) return 0;
  if (!keys.empty()) {
    std::lock_guard<std::mutex> hold(queued_lock);
    queued_keys.append(keys, 1, std::string::npos);
    return static_cast<unsigned char>(keys[0]);
  }
  // Enter arrives as 13 already (no translation in raw mode); the erase
  // key is the backspace character.
  if (original.c_cc[VERASE] != _POSIX_VDISABLE && c == original.c_cc[VERASE]) c = 8;
  return c;
}

int _kbhit() {
  {
    std::lock_guard<std::mutex> hold(queued_lock);
    if (!queued_keys.empty()) return 1;
  }
  termios original{};
  int fd = raw_keyboard(&original);
  int waiting = 0;
  if (fd < 0) {
    if (ioctl(0, FIONREAD, &waiting) == 0) return waiting > 0;
    pollfd p{0, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
  }
  // Keys typed before the session began, not ended by Enter, count too:
  // out of line mode the terminal hands them on.
  if (ioctl(fd, FIONREAD, &waiting) != 0) waiting = 0;
  return waiting > 0;
}

}  // namespace plat
