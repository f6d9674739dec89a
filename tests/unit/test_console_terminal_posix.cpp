// The keyboard routines on a pseudo-terminal that each test makes: the
// routine runs in a child whose standard input and output (and controlling
// terminal) are the terminal's slave side; the test types on the master
// side, watches the terminal's modes and reads what the terminal shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "dravport.h"
#include "support/child.h"

using testing_support::run_in_child;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);

// Writes a line to the test through the report pipe.
void report(int fd, const std::string& line) {
  std::string text = line + "\n";
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

// Waits for one byte from the test on the control pipe.
void wait_for_test(int fd) {
  char c;
  ssize_t ignored = read(fd, &c, 1);
  (void)ignored;
}

// In a child of run_in_child: waits until the input the test gives it has
// arrived (the test's write would fail if the child ended before it).
void wait_for_input() {
  pollfd input{0, POLLIN, 0};
  poll(&input, 1, 10000);
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Puts the terminal on standard input into a mode of the test's choosing.
void set_lflags(tcflag_t on, tcflag_t off) {
  termios t{};
  tcgetattr(0, &t);
  t.c_lflag = (t.c_lflag | on) & ~off;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(0, TCSANOW, &t);
}

std::string cell(int32_t n, const std::string& buffer) { return std::to_string(n) + "|" + buffer + "|"; }

// A child running on a fresh pseudo-terminal.
class PtyChild {
 public:
  // body(report_fd, control_fd) runs in the child.
  explicit PtyChild(const std::function<void(int, int)>& body) {
    int report_pipe[2], control_pipe[2];
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || pipe(report_pipe) != 0 ||
        pipe(control_pipe) != 0)
      std::abort();
    tcgetattr(slave_, &initial_);
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      close(report_pipe[0]);
      close(control_pipe[1]);
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      close(slave_);
      body(report_pipe[1], control_pipe[0]);
      std::fflush(nullptr);
      _exit(0);
    }
    close(report_pipe[1]);
    close(control_pipe[0]);
    report_ = report_pipe[0];
    control_ = control_pipe[1];
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }

  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, report_, control_}) close(fd);
  }

  // The terminal's modes, as the child sees them.
  termios modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

  // Waits until the terminal's local flags have `on` set and `off` clear
  // (and its input flags have iflags_on set).
  bool wait_for_lflags(tcflag_t on, tcflag_t off, tcflag_t iflags_on = 0) {
    auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      termios t = modes();
      if ((t.c_lflag & on) == on && (t.c_lflag & off) == 0 && (t.c_iflag & iflags_on) == iflags_on) return true;
      drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Waits until the terminal has shown text.
  bool wait_for_screen(const std::string& text) {
    auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  void type(const std::string& keys) {
    ssize_t ignored = write(master_, keys.data(), keys.size());
    (void)ignored;
  }

  void go() {
    ssize_t ignored = write(control_, "g", 1);
    (void)ignored;
  }

  // The child's next report line ("" when none comes in time).
  std::string next_report() {
    std::string line;
    auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      pollfd p{report_, POLLIN, 0};
      if (poll(&p, 1, 5) > 0) {
        char c;
        if (read(report_, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
      }
      drain();
    }
    return line;
  }

  // Waits for the child to end; returns its wait status.
  int finish() {
    int status = 0;
    auto until = Clock::now() + kPatience;
    while (Clock::now() < until) {
      drain();
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        drain();
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
  }

  pid_t pid() const { return pid_; }

  // The terminal's modes before the child ran.
  const termios& initial_modes() const { return initial_; }

  // Everything the terminal has shown so far.
  const std::string& screen() {
    drain();
    return screen_;
  }

 private:
  void drain() {
    char buf[512];
    ssize_t got;
    while ((got = read(master_, buf, sizeof buf)) > 0) screen_.append(buf, static_cast<std::size_t>(got));
  }

  int master_ = -1, slave_ = -1, report_ = -1, control_ = -1;
  termios initial_{};
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string screen_;
};

std::string getstrqq(std::size_t length) {
  std::string buffer(length, '#');
  int32_t n = GETSTRQQ(buffer.data(), buffer.size());
  return cell(n, buffer);
}

std::string getcharqq() {
  char key = '#';
  GETCHARQQ(&key, 1);
  return std::to_string(static_cast<unsigned char>(key));
}

}  // namespace

// ---- GETSTRQQ --------------------------------------------------------------

TEST(Getstrqq, ReadsATypedLineWithEchoAndPutsTheModesBack) {
  // The terminal starts in modes without echo, so that the echo the test
  // sees is the one GETSTRQQ switched on; every setting comes back after.
  struct Start {
    const char* name;
    void (*prepare)(termios&);
  };
  const Start starts[] = {
      {"line mode without echo", [](termios& t) { t.c_lflag = (t.c_lflag | ICANON | ISIG) & ~ECHO; }},
      {"line mode with echo, Enter not translated",
       [](termios& t) {
         t.c_lflag |= ICANON | ISIG | ECHO;
         t.c_iflag &= ~ICRNL;
       }},
      {"raw with a read timeout",
       [](termios& t) {
         cfmakeraw(&t);
         t.c_cc[VMIN] = 0;
         t.c_cc[VTIME] = 3;
       }},
  };
  for (const Start& start : starts) {
    PtyChild child([&](int out, int) {
      termios before{};
      tcgetattr(0, &before);
      start.prepare(before);
      tcsetattr(0, TCSANOW, &before);
      report(out, "ready");
      report(out, getstrqq(8));
      termios after{};
      tcgetattr(0, &after);
      report(out, same_modes(before, after) ? "restored" : "changed");
    });
    ASSERT_EQ(child.next_report(), "ready");
    ASSERT_TRUE(child.wait_for_lflags(ECHO | ICANON | ISIG, 0, ICRNL)) << start.name;
    child.type("abc\r");
    EXPECT_EQ(child.next_report(), "3|abc     |") << start.name;
    EXPECT_EQ(child.next_report(), "restored") << start.name;
    EXPECT_EQ(child.finish(), 0);
    EXPECT_NE(child.screen().find("abc"), std::string::npos) << start.name << child.screen();
  }
}

TEST(Getstrqq, UsesTheTerminalsLineEditing) {
  PtyChild child([](int out, int) { report(out, getstrqq(8)); });
  // The terminal's own modes are those of a line already; the erase key
  // takes back the typed x.
  termios t = child.modes();
  std::string erase(1, static_cast<char>(t.c_cc[VERASE]));
  child.type("abx" + erase + "c\r");
  EXPECT_EQ(child.next_report(), "3|abc     |");
  EXPECT_EQ(child.finish(), 0);
}

TEST(Getstrqq, ALineLongerThanTheBufferComesInPieces) {
  PtyChild child([](int out, int) {
    set_lflags(ICANON | ISIG, ECHO);
    report(out, "ready");
    for (int i = 0; i < 5; ++i) report(out, getstrqq(2));
  });
  ASSERT_EQ(child.next_report(), "ready");
  ASSERT_TRUE(child.wait_for_lflags(ECHO, 0));
  child.type("abcdef\r");
  EXPECT_EQ(child.next_report(), "2|ab|");
  EXPECT_EQ(child.next_report(), "2|cd|");
  EXPECT_EQ(child.next_report(), "2|ef|");
  // Then the line's end, an empty piece.
  EXPECT_EQ(child.next_report(), "0|  |");
  ASSERT_TRUE(child.wait_for_lflags(ECHO, 0));
  child.type("gh\r");
  EXPECT_EQ(child.next_report(), "2|gh|");
  EXPECT_EQ(child.finish(), 0);
}

TEST(Getstrqq, ALineThatLeavesRoomOnlyForTheCarriageReturn) {
  // The line feed is taken with the line: the next call reads the next line.
  PtyChild child([](int out, int) {
    set_lflags(ICANON | ISIG, ECHO);
    report(out, "ready");
    report(out, getstrqq(4));
    report(out, getstrqq(4));
  });
  ASSERT_EQ(child.next_report(), "ready");
  ASSERT_TRUE(child.wait_for_lflags(ECHO, 0));
  child.type("abc\r");
  EXPECT_EQ(child.next_report(), "3|abc |");
  ASSERT_TRUE(child.wait_for_lflags(ECHO, 0));
  child.type("xy\r");
  EXPECT_EQ(child.next_report(), "2|xy  |");
  EXPECT_EQ(child.finish(), 0);
}

TEST(Getstrqq, EndOfInputAndAnEmptyBuffer) {
  PtyChild child([](int out, int) {
    report(out, getstrqq(0));
    report(out, getstrqq(3));
  });
  EXPECT_EQ(child.next_report(), "0||");
  termios t = child.modes();
  child.type(std::string(1, static_cast<char>(t.c_cc[VEOF])));
  EXPECT_EQ(child.next_report(), "0|   |");
  EXPECT_EQ(child.finish(), 0);
}

TEST(Getstrqq, EachThreadPreparesItsOwnState) {
  PtyChild child([](int out, int) {
    for (int i = 0; i < 2; ++i) {
      std::thread reader([out] { report(out, getstrqq(4)); });
      reader.join();
    }
    report(out, getstrqq(4));
  });
  child.type("one\rtwo\rsix\r");
  EXPECT_EQ(child.next_report(), "3|one |");
  EXPECT_EQ(child.next_report(), "3|two |");
  EXPECT_EQ(child.next_report(), "3|six |");
  EXPECT_EQ(child.finish(), 0);
}

TEST(Getstrqq, RedirectedInputGivesZeroAndABlankBuffer) {
  auto r = run_in_child(
      [] {
        wait_for_input();
        std::string b = getstrqq(6);
        std::printf("%s", b.c_str());
      },
      "typed\n");
  EXPECT_EQ(r.out, "0|      |");
}

TEST(Getstrqq, AnInterruptWhileReadingPutsTheModesBack) {
  PtyChild child([](int out, int control) {
    set_lflags(ISIG, ICANON | ECHO);
    report(out, "ready");
    wait_for_test(control);
    report(out, getstrqq(8));
  });
  ASSERT_EQ(child.next_report(), "ready");
  termios before = child.modes();
  child.go();
  ASSERT_TRUE(child.wait_for_lflags(ICANON | ECHO, 0));
  child.type(std::string(1, static_cast<char>(before.c_cc[VINTR])));
  int status = child.finish();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(same_modes(before, child.modes()));
}

// ---- GETCHARQQ and PEEKCHARQQ -------------------------------------------

TEST(Getcharqq, ReadsEachKeyAtOnceWithoutEcho) {
  struct Key {
    std::string typed;
    std::string result;
  };
  // Enter is 13, the interrupt key its control code (no signal), the erase
  // key the backspace character.
  const Key keys[] = {{"x", "120"}, {"\r", "13"}, {"\x03", "3"}, {"\x7f", "8"}, {"\xe9", "233"}};
  PtyChild child([](int out, int control) {
    termios t{};
    tcgetattr(0, &t);
    t.c_cc[VERASE] = 0x7f;
    tcsetattr(0, TCSANOW, &t);
    for (int i = 0; i < 5; ++i) {
      wait_for_test(control);
      report(out, getcharqq());
      termios after{};
      tcgetattr(0, &after);
      report(out, (after.c_lflag & (ICANON | ECHO | ISIG)) == 0 ? "raw" : "changed");
    }
    std::exit(0);  // a normal end: the terminal's modes come back
  });
  termios cooked = child.modes();
  for (const Key& k : keys) {
    child.go();
    ASSERT_TRUE(child.wait_for_lflags(0, ICANON | ECHO | ISIG));
    child.type(k.typed);
    EXPECT_EQ(child.next_report(), k.result) << k.result;
    EXPECT_EQ(child.next_report(), "raw");
  }
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.screen(), "");
  cooked.c_cc[VERASE] = 0x7f;
  EXPECT_TRUE(same_modes(cooked, child.modes()));
}

// A program that polls: keys typed while it is busy between two calls are
// neither echoed nor edited by the terminal, and come as they come to a
// call that waits; the terminal's modes are back after the program, whether
// it ends normally or is ended by a signal.
TEST(Keyboard, KeysTypedBetweenPollsComeAsWhenWaitingAndTheModesComeBackAtTheEnd) {
  const struct {
    const char* name;
    bool killed;
  } endings[] = {{"normal end", false}, {"ended by SIGTERM", true}};
  for (const auto& ending : endings) {
    PtyChild child([](int out, int control) {
      termios t{};
      tcgetattr(0, &t);
      t.c_cc[VERASE] = 0x7f;
      tcsetattr(0, TCSANOW, &t);
      report(out, PEEKCHARQQ() ? "waiting" : "none");
      wait_for_test(control);  // busy: the keys are typed meanwhile
      auto until = Clock::now() + kPatience;
      while (!PEEKCHARQQ() && Clock::now() < until) usleep(1000);
      std::string keys = getcharqq();
      keys += " " + getcharqq();
      keys += " " + getcharqq();
      report(out, keys);
      wait_for_test(control);
      std::exit(0);
    });
    termios before = child.initial_modes();  // the child starts raw input at once
    before.c_cc[VERASE] = 0x7f;
    ASSERT_EQ(child.next_report(), "none") << ending.name;
    ASSERT_TRUE(child.wait_for_lflags(0, ICANON | ECHO | ISIG)) << ending.name;
    child.type("a\r\x7f");
    child.go();
    EXPECT_EQ(child.next_report(), "97 13 8") << ending.name;
    EXPECT_EQ(child.screen(), "") << ending.name;
    if (ending.killed) {
      kill(child.pid(), SIGTERM);
      int status = child.finish();
      ASSERT_TRUE(WIFSIGNALED(status)) << ending.name;
      EXPECT_EQ(WTERMSIG(status), SIGTERM);
    } else {
      child.go();
      EXPECT_EQ(child.finish(), 0) << ending.name;
    }
    EXPECT_TRUE(same_modes(before, child.modes())) << ending.name;
  }
}

TEST(Getcharqq, KeysSentAsEscapeSequencesComeAsTheConsolesTwoCodes) {
  // Each key is read with GETCHARQQ for as long as PEEKCHARQQ says that
  // more is waiting.
  struct Key {
    const char* name;
    std::string typed;
    std::string codes;
  };
  const Key keys[] = {
      {"up", "\x1b[A", "224 72"},         {"down", "\x1bOB", "224 80"},
      {"right, with Ctrl", "\x1b[1;5C", "224 77"},
      {"left", "\x1b[D", "224 75"},       {"home", "\x1b[H", "224 71"},
      {"end", "\x1b[4~", "224 79"},       {"insert", "\x1b[2~", "224 82"},
      {"delete", "\x1b[3~", "224 83"},    {"page up", "\x1b[5~", "224 73"},
      {"page down", "\x1b[6~", "224 81"}, {"F1", "\x1bOP", "0 59"},
      {"F5", "\x1b[15~", "0 63"},         {"F10", "\x1b[21~", "0 68"},
      {"F12", "\x1b[24~", "224 134"},     {"Escape alone", "\x1b", "27"},
      {"Alt and x", "\x1bx", "27 120"},    {"a sequence not in the table", "\x1b[99~", "27 91 57 57 126"},
  };
  const std::size_t count = sizeof keys / sizeof keys[0];
  PtyChild child([count](int out, int control) {
    for (std::size_t i = 0; i < count; ++i) {
      wait_for_test(control);
      std::string codes = getcharqq();
      while (PEEKCHARQQ()) codes += " " + getcharqq();
      report(out, codes);
    }
  });
  for (const Key& k : keys) {
    child.go();
    ASSERT_TRUE(child.wait_for_lflags(0, ICANON | ECHO | ISIG));
    child.type(k.typed);
    EXPECT_EQ(child.next_report(), k.codes) << k.name;
  }
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.screen(), "");
}

TEST(Peekcharqq, SeesAWaitingKeyThatGetcharqqThenReturns) {
  PtyChild child([](int out, int control) {
    report(out, PEEKCHARQQ() ? "waiting" : "none");
    wait_for_test(control);
    auto until = Clock::now() + kPatience;
    while (!PEEKCHARQQ() && Clock::now() < until) usleep(1000);
    report(out, PEEKCHARQQ() ? "waiting" : "none");
    report(out, getcharqq());
    report(out, PEEKCHARQQ() ? "waiting" : "none");
    std::exit(0);
  });
  termios cooked = child.initial_modes();  // the child starts raw input at once
  EXPECT_EQ(child.next_report(), "none");
  // Typed without Enter after the first look: the terminal neither shows
  // nor holds it.
  child.type("q");
  child.go();
  EXPECT_EQ(child.next_report(), "waiting");
  EXPECT_EQ(child.next_report(), "113");
  EXPECT_EQ(child.next_report(), "none");
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.screen(), "");
  EXPECT_TRUE(same_modes(cooked, child.modes()));
}

TEST(Getcharqq, ASignalWhileWaitingPutsTheModesBack) {
  PtyChild child([](int out, int control) {
    report(out, std::to_string(getpid()));
    wait_for_test(control);
    report(out, getcharqq());
  });
  pid_t pid = std::stoi(child.next_report());
  termios before = child.modes();
  child.go();
  ASSERT_TRUE(child.wait_for_lflags(0, ICANON | ECHO));
  kill(pid, SIGTERM);
  int status = child.finish();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(same_modes(before, child.modes()));
}

TEST(Getcharqq, WithoutATerminalReadsStandardInput) {
  auto r = run_in_child(
      [] {
        setsid();  // no controlling terminal
        wait_for_input();
        std::string first = PEEKCHARQQ() ? "waiting" : "none";
        std::string a = getcharqq(), b = getcharqq(), c = getcharqq();
        std::string last = PEEKCHARQQ() ? "waiting" : "none";
        std::printf("%s %s %s %s %s", first.c_str(), a.c_str(), b.c_str(), c.c_str(), last.c_str());
      },
      "xy");
  EXPECT_EQ(r.out, "waiting 120 121 0 none");
}

// ---- BEEPQQ -------------------------------------------------------------------

TEST(Beepqq, RingsTheTerminalsBellAndTakesTheDuration) {
  PtyChild child([](int out, int) {
    int32_t frequency = 440, duration = 60;
    auto start = Clock::now();
    BEEPQQ(&frequency, &duration);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    report(out, ms >= 60 ? "waited" : "short");
  });
  EXPECT_EQ(child.next_report(), "waited");
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.screen(), "\a");
}

TEST(Beepqq, WithoutATerminalOnlyWaits) {
  auto r = run_in_child([] {
    setsid();
    int32_t frequency = 20, duration = 60, negative = -5;
    auto start = Clock::now();
    BEEPQQ(&frequency, &duration);
    auto mid = Clock::now();
    BEEPQQ(&frequency, &negative);
    auto end = Clock::now();
    using std::chrono::milliseconds;
    bool waited = mid - start >= milliseconds(60);
    bool negative_is_short = end - mid < milliseconds(1000);
    std::printf("%d %d %d", waited, negative_is_short, frequency);
  });
  EXPECT_EQ(r.out, "1 1 20");
  EXPECT_EQ(r.err, "");
}

// ---- the routines as a Fortran program calls them ------------------------------

#ifdef CONSOLE_KEYS_PROGRAM

TEST(FortranProgram, ReadsALineAndAKeyOnATerminal) {
  PtyChild child([](int, int) {
    execl(CONSOLE_KEYS_PROGRAM, CONSOLE_KEYS_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  });
  child.type("abc\r");
  ASSERT_TRUE(child.wait_for_screen("getstrqq 3 \"abc   \"\r\n")) << child.screen();
  ASSERT_TRUE(child.wait_for_lflags(0, ICANON | ECHO));
  child.type("x");
  int status = child.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string& screen = child.screen();
  EXPECT_NE(screen.find("getcharqq 120\r\npeekcharqq F\r\n"), std::string::npos) << screen;
  // The key was not echoed: "x" shows nowhere.
  EXPECT_EQ(screen.find('x'), std::string::npos) << screen;
}

TEST(FortranProgram, WithRedirectedInput) {
  auto r = run_in_child(
      [] {
        setsid();
        wait_for_input();
        execl(CONSOLE_KEYS_PROGRAM, CONSOLE_KEYS_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
      },
      "x");
  EXPECT_EQ(r.out, "getstrqq 0 \"      \"\ngetcharqq 120\npeekcharqq F\n");
}

#endif
