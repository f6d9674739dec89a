// Ending the process, running commands and programs, KILL, signals,
// sleeping and the error mode.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dravport.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "support/child.h"
#include "support/processes.h"

using testing_support::run_in_child;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scratch directory of this test run, removed at the end.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dravport_proc_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string file(const char* name) const { return dir + "/" + name; }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits up to 10 seconds for a file to appear.
  static bool appears(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
      if (::access(path.c_str(), F_OK) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string dir;
};

int system_f(const std::string& cmd) { return SYSTEM(cmd.data(), cmd.size()); }
int systemqq_f(const std::string& cmd) { return SYSTEMQQ(cmd.data(), cmd.size()); }
int runqq_f(const std::string& file, const std::string& line) {
  return RUNQQ(file.data(), line.data(), file.size(), line.size());
}

}  // namespace

// ---- ABORT and EXIT -----------------------------------------------------------

TEST(Ending, AbortWritesItsLineAndStopsWithEarlierOutputKept) {
  auto r = run_in_child([] {
    std::fputs("before", stdout);
    ABORT();
    std::fputs("after", stdout);
  });
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, -255 & 0xFF);  // the STOP code's low 8 bits
  EXPECT_EQ(r.out, "before");
  EXPECT_EQ(r.err, "Fortran abort called\n");
}

TEST(Ending, ExitEndsWithTheStatusOrZeroWhenOmitted) {
  for (int status : {0, 3, 255}) {
    auto r = run_in_child([&] { EXIT(&status); std::abort(); });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, status);
  }
  auto r = run_in_child([] { EXIT(nullptr); std::abort(); });
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
}

// ---- SYSTEM and SYSTEMQQ -------------------------------------------------------

TEST_F(ProcessTest, SystemRunsTheWholeCommandThroughTheShellAndWaits) {
  ::unsetenv("COMSPEC");
  std::string out = file("out");
  auto start = Clock::now();
  EXPECT_EQ(system_f("sleep 0.3; printf '%s|' \"a b\" c > " + out + "   "), 1);
  EXPECT_GE(seconds_since(start), 0.25);
  EXPECT_EQ(read(out), "a b|c|");  // there when SYSTEM returns
  EXPECT_EQ(system_f("exit 3"), 1);  // the command's own status is not reported
}

TEST_F(ProcessTest, SystemQQReturnsBeforeTheCommandEnds) {
  std::string out = file("out");
  ::unsetenv("COMSPEC");
  EXPECT_EQ(systemqq_f("sleep 0.5; echo done > " + out + "    "), 1);
  EXPECT_NE(::access(out.c_str(), F_OK), 0);  // not yet
  ASSERT_TRUE(appears(out));
  ::setenv("COMSPEC", "/bin/sh", 1);
  EXPECT_EQ(systemqq_f("echo again > " + file("again")), 1);
  EXPECT_TRUE(appears(file("again")));
  ::setenv("COMSPEC", (dir + "/no-such-shell").c_str(), 1);
  EXPECT_EQ(systemqq_f("true"), 0);
  ::unsetenv("COMSPEC");
}

TEST_F(ProcessTest, SystemInheritsDescriptorsAndSystemQQDoesNot) {
  int fd = ::open("/dev/null", O_RDONLY);  // inheritable
  ASSERT_GE(fd, 3);
  std::string probe = "if [ -e /proc/$$/fd/" + std::to_string(fd) + " ]; then echo open; else echo closed; fi > ";
  ::unsetenv("COMSPEC");
  EXPECT_EQ(system_f(probe + file("system")), 1);
  EXPECT_EQ(systemqq_f(probe + file("systemqq")), 1);
  ASSERT_TRUE(appears(file("systemqq")));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::close(fd);
  EXPECT_EQ(read(file("system")), "open\n");
  EXPECT_EQ(read(file("systemqq")), "closed\n");
}

TEST(SystemQQ, AThousandCallsLeaveNoZombieChildren) {
  ::unsetenv("COMSPEC");
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(systemqq_f("true"), 1) << i;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(testing_support::child_processes(true), 0);
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // no children at all
  EXPECT_EQ(errno, ECHILD);
}

// ---- RUNQQ ---------------------------------------------------------------------------

TEST(Runqq, QuotedArgumentsReachTheProgramSplit) {
  auto r = run_in_child([] {
    int rc = runqq_f("printf   ", R"("[%s]" "two words" a\"b "c\\\"d" 'single' e\\f  )");
    std::printf("=%d", rc);
  });
  EXPECT_EQ(r.out, R"([two words][a"b][c\"d]['single'][e\\f]=0)");
}

TEST(Runqq, ExitCodesAndFailures) {
  struct Case {
    std::string file, line;
    int result;
    int err;
  };
  const Case cases[] = {
      {"sh", "-c \"exit 7\"", 7, 0},
      {"/bin/sh", "-c \"kill -9 $$\"", 128 + 9, 0},       // a path is taken as it is
      {"dravport-no-such-program", "", -1, plat::kENOENT},  // not on PATH
      {"/etc/passwd", "", -1, plat::kEACCES},              // not executable
      {"", "", -1, plat::kENOENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runqq_f(c.file, c.line), c.result) << c.file;
    EXPECT_EQ(plat::get_errno(), c.err) << c.file;
  }
  EXPECT_EQ(RUNQQ(nullptr, "x", 0, 1), -1);
  EXPECT_EQ(plat::get_errno(), plat::kEINVAL);
}

TEST(Runqq, SearchesOnlyAlongPath) {
  auto r = run_in_child([] {
    ::setenv("PATH", "/nonexistent-dir", 1);
    std::printf("%d ", runqq_f("sh", "-c true"));
    ::setenv("PATH", "/nonexistent-dir::/bin", 1);
    std::printf("%d", runqq_f("sh", "-c \"exit 4\""));
  });
  EXPECT_EQ(r.out, "-1 4");
}

TEST(CommandLine, SplitsByTheWindowsRunTimesRules) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog \t a   ", {"prog", "a"}},
      {"\"C:\\my dir\\p.exe\" x", {"C:\\my dir\\p.exe", "x"}},  // the name: quotes only
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p a\\\"b", {"p", "a\"b"}},             // \"  -> "
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},     // \\" -> \ and a quote
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},       // \\\" -> \"
      {"p a\\\\b", {"p", "a\\\\b"}},           // backslashes without a quote
      {"p \"a\"\"b\"", {"p", "a\"b"}},         // "" inside quotes
      {"p \"\"", {"p", ""}},
      {"p \"unterminated arg", {"p", "unterminated arg"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::string buf(std::strlen(c.line) + 1, '\0');
    int n = plat::split_command_line(c.line, buf.data());
    std::vector<std::string> got;
    const char* p = buf.data();
    for (int i = 0; i < n; ++i, p += std::strlen(p) + 1) got.emplace_back(p);
    EXPECT_EQ(got, c.args) << c.line;
  }
}

TEST(CommandLine, AStartedProgramReceivesItSplitAndCanBeWaitedFor) {
  auto r = run_in_child([] {
    plat::ProcessInformation pi;
    // No application: the first argument is looked up along PATH.
    bool started = plat::CreateProcessA(nullptr, R"(printf "<%s>" "a b" c\"d)", true, &pi);
    std::fflush(stdout);
    std::printf("|%d %u|", started, plat::WaitForSingleObject(pi.process, plat::kInfinite));
    std::fflush(stdout);  // before the next program writes to the same output
    plat::CloseHandle(pi.process);
    // The interpreter takes the rest of its command line whole.
    started = plat::CreateProcessA("/bin/sh", R"(/c printf "<%s>" "x  y"; exec sleep 5)", true, &pi);
    std::fflush(stdout);
    std::printf("|%d %u|", started, plat::WaitForSingleObject(pi.process, 100));
    plat::HANDLE h = plat::OpenProcess(plat::kProcessTerminate, false, pi.process_id);
    plat::TerminateProcess(h, 9);
    plat::CloseHandle(h);
    std::printf("%u|", plat::WaitForSingleObject(pi.process, plat::kInfinite));
    plat::CloseHandle(pi.process);
    started = plat::CreateProcessA(nullptr, "dravport-no-such-program", true, &pi);
    std::printf("%d %u", started, plat::GetLastError());
  });
  EXPECT_EQ(r.out, "<a b><c\"d>|1 0|<x  y>|1 258|0|0 2");
}

// ---- KILL ------------------------------------------------------------------------------

TEST(Kill, EndsAChildOnlyWithSignalNine) {
  pid_t child = ::fork();
  if (child == 0) {
    for (;;) ::pause();
  }
  std::int32_t pid = child, term = 15, kill9 = 9;
  EXPECT_EQ(KILL(&pid, &term), 1004);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0);  // still running
  EXPECT_EQ(KILL(&pid, &kill9), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // It is gone now.
  EXPECT_EQ(KILL(&pid, &kill9), 87);
  for (std::int32_t bad : {0, -1}) EXPECT_EQ(KILL(&bad, &kill9), 87) << bad;
}

TEST(Kill, ProcessesOfOthersAreRefused) {
  auto r = run_in_child([] {
    if (::setuid(54321) != 0) {
      std::printf("skip");
      return;
    }
    std::int32_t init = 1, kill9 = 9;
    std::printf("%d", KILL(&init, &kill9));
  });
  if (r.out == "skip") GTEST_SKIP() << "cannot change user";
  EXPECT_EQ(r.out, "5");
}

// ---- SIGNALQQ and RAISEQQ ----------------------------------------------------------------

namespace {
volatile int received = 0;
void record(int sig) { received = sig; }
void other(int) {}
}  // namespace

TEST(Signals, HandlersReceiveTheProgramsNumberOnce) {
  auto r = run_in_child([] {
    for (int number : {2, 4, 8, 11, 15, 22}) {
      std::int16_t n = static_cast<std::int16_t>(number);
      std::int32_t n32 = number;
      std::intptr_t first = SIGNALQQ(&n, record);
      std::intptr_t again = SIGNALQQ(&n, record);
      received = 0;
      int rc = RAISEQQ(&n32);
      // The handler ran once; the next raise would take the default.
      std::intptr_t after = SIGNALQQ(&n, other);
      std::printf("%d:%d,%d,%d,%d,%d ", number, received, rc, first == 0,
                  again == reinterpret_cast<std::intptr_t>(record), after == 0);
      SIGNALQQ(&n, nullptr);
    }
  });
  EXPECT_EQ(r.out, "2:2,0,1,1,1 4:4,0,1,1,1 8:8,0,1,1,1 11:11,0,1,1,1 15:15,0,1,1,1 22:22,0,1,1,1 ");
}

TEST(Signals, AHandlerSeesASignalFromOutside) {
  auto r = run_in_child([] {
    std::int16_t n = 15;
    SIGNALQQ(&n, record);
    ::kill(::getpid(), SIGTERM);
    std::printf("%d", received);
  });
  EXPECT_EQ(r.out, "15");
}

namespace {
void say_number(int sig) {
  char text[4] = {static_cast<char>('0' + sig / 10), static_cast<char>('0' + sig % 10), ' ', 0};
  ssize_t ignored = ::write(1, text, 3);
  (void)ignored;
}
}  // namespace

TEST(Signals, AFaultComesBackToTheDefaultAfterTheHandler) {
  for (int number : {4, 11}) {
    auto r = run_in_child([&] {
      std::int16_t n = static_cast<std::int16_t>(number);
      SIGNALQQ(&n, say_number);
      if (number == 11) *static_cast<volatile int*>(nullptr) = 1;
      __builtin_trap();  // an illegal instruction
    }, {}, 10);
    EXPECT_EQ(r.out, (number < 10 ? "0" : "") + std::to_string(number) + " ") << number;
    EXPECT_EQ(r.signal, number == 11 ? SIGSEGV : SIGILL) << number;
  }
}

TEST(Signals, OtherNumbersAreRefused) {
  for (int number : {0, 1, 6, 9, 23, 65535}) {
    std::int16_t n = static_cast<std::int16_t>(number);
    std::int32_t n32 = number;
    EXPECT_EQ(SIGNALQQ(&n, record), -1) << number;
    EXPECT_EQ(RAISEQQ(&n32), -1) << number;
  }
  // Read as unsigned 16 bits: -32766 is 32770, not 2.
  std::int16_t wrapped = -32766;
  EXPECT_EQ(SIGNALQQ(&wrapped, record), -1);
}

TEST(Signals, RaisingWithoutAHandlerTakesTheDefault) {
  auto r = run_in_child([] {
    std::int32_t abrt = 22;
    RAISEQQ(&abrt);
  });
  EXPECT_FALSE(r.exited);
  EXPECT_TRUE(testing_support::ended_by_abort(r));
}

// ---- SLEEP and SLEEPQQ ----------------------------------------------------------------------

TEST(Sleeping, DurationsAreKeptRoughly) {
  std::int32_t ms = 200, one = 1;
  auto start = Clock::now();
  SLEEPQQ(&ms);
  double took = seconds_since(start);
  EXPECT_GE(took, 0.19);
  EXPECT_LT(took, 5.0);
  start = Clock::now();
  SLEEP(&one);
  took = seconds_since(start);
  EXPECT_GE(took, 0.99);
  EXPECT_LT(took, 6.0);
}

TEST(Sleeping, NegativeAndZeroReturnAtOnce) {
  std::int32_t minus = -1, zero = 0;
  auto start = Clock::now();
  plat::set_errno(0);
  SLEEPQQ(&minus);
  EXPECT_EQ(plat::get_errno(), plat::kEINVAL);
  plat::set_errno(0);
  SLEEPQQ(&zero);
  EXPECT_EQ(plat::get_errno(), 0);
  SLEEP(&minus);
  SLEEP(&zero);
  EXPECT_LT(seconds_since(start), 1.0);
}

TEST(Sleeping, SignalsDoNotCutItShort) {
  auto r = run_in_child([] {
    struct sigaction act {};
    act.sa_handler = [](int) {};
    ::sigaction(SIGALRM, &act, nullptr);  // no restart
    itimerval every{{0, 30000}, {0, 30000}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
    std::int32_t ms = 300;
    auto start = Clock::now();
    SLEEPQQ(&ms);
    double took = seconds_since(start);
    std::printf("%d", took >= 0.29);
  });
  EXPECT_EQ(r.out, "1");
}

// ---- SETERRORMODEQQ ------------------------------------------------------------------------

TEST(ErrorMode, OnlyOneSelectsPromptingAndOtherBitsStay) {
  plat::SetErrorMode(0x8002);
  struct Case {
    std::int32_t prompt;
    std::uint32_t mode;
  };
  for (const Case& c : {Case{0, 0x8003}, Case{1, 0x8002}, Case{2, 0x8003}, Case{-1, 0x8003}, Case{1, 0x8002}}) {
    EXPECT_EQ(SETERRORMODEQQ(&c.prompt), 0);
    std::uint32_t now = plat::SetErrorMode(0);
    plat::SetErrorMode(now);
    EXPECT_EQ(now, c.mode) << c.prompt;
  }
  plat::SetErrorMode(0);
}
