// Running commands and programs, KILL, signals and sleeping, where Linux's
// own notions come in: the POSIX shell and its commands, descriptors seen
// through /proc, zombies, user numbers, signals from outside and timers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "dravport.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "support/child.h"
#include "support/processes.h"
#include "test_process_support.h"

using testing_support::run_in_child;

using namespace process_test;

namespace {

volatile int received = 0;
void record(int sig) { received = sig; }

}  // namespace

TEST_F(ProcessTest, SystemRunsTheWholeCommandThroughTheShellAndWaits) {
  ::unsetenv("COMSPEC");
  std::string out = file("out");
  auto start = Clock::now();
  EXPECT_EQ(system_f("sleep 0.3; printf '%s|' \"a b\" c > " + out + "   "), 0);
  EXPECT_GE(seconds_since(start), 0.25);
  EXPECT_EQ(line_of(out), "a b|c|");  // there when SYSTEM returns
  EXPECT_EQ(system_f("exit 3"), 3);  // the command's own status
  EXPECT_EQ(system_f("kill -9 $$"), 128 + 9);  // ended by a signal
}

TEST_F(ProcessTest, SystemQQWaitsForTheCommand) {
  std::string out = file("out");
  ::unsetenv("COMSPEC");
  // All of what the command writes is there when SYSTEMQQ returns.
  EXPECT_EQ(systemqq_f("sleep 0.3; printf first > " + out + "; sleep 0.2; printf ' second' >> " + out + "    "), 1);
  EXPECT_EQ(line_of(out), "first second");
  ::setenv("COMSPEC", "/bin/sh", 1);
  EXPECT_EQ(systemqq_f("echo again > " + file("again")), 1);
  EXPECT_EQ(line_of(file("again")), "again");
  ::setenv("COMSPEC", (dir + "/no-such-shell").c_str(), 1);
  EXPECT_EQ(systemqq_f("true"), 0);
  ::unsetenv("COMSPEC");
}

TEST_F(ProcessTest, SystemInheritsDescriptorsAndSystemQQDoesNot) {
  int fd = ::open("/dev/null", O_RDONLY);  // inheritable
  ASSERT_GE(fd, 3);
  std::string probe = "if [ -e /proc/$$/fd/" + std::to_string(fd) + " ]; then echo open; else echo closed; fi > ";
  ::unsetenv("COMSPEC");
  EXPECT_EQ(system_f(probe + file("system")), 0);
  EXPECT_EQ(systemqq_f(probe + file("systemqq")), 1);
  ASSERT_TRUE(appears(file("systemqq")));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ::close(fd);
  EXPECT_EQ(line_of(file("system")), "open");
  EXPECT_EQ(line_of(file("systemqq")), "closed");
}

TEST(SystemQQ, AThousandCallsLeaveNoZombieChildren) {
  ::unsetenv("COMSPEC");
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(systemqq_f("true"), 1) << i;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(testing_support::child_processes(true), 0);
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // no children at all
  EXPECT_EQ(errno, ECHILD);
}

TEST(Runqq, QuotedArgumentsReachTheProgramSplit) {
  auto r = run_in_child([] {
    int rc = runqq_f("printf   ", R"("[%s]" "two words" a\"b "c\\\"d" 'single' e\\f  )");
    std::printf("=%d", rc);
  });
  EXPECT_EQ(r.out, R"([two words][a"b][c\"d]['single'][e\\f]=0)");
}

TEST(Runqq, SearchesAlongPathWhenTheCurrentDirectoryHasNoSuchProgram) {
  auto r = run_in_child([] {
    ::setenv("PATH", "/nonexistent-dir", 1);
    std::printf("%d ", runqq_f("sh", "-c true"));
    ::setenv("PATH", "/nonexistent-dir::/bin", 1);
    std::printf("%d", runqq_f("sh", "-c \"exit 4\""));
  });
  EXPECT_EQ(r.out, "-1 4");
}

namespace {

// An executable script that prints its tag and its arguments.
void make_script(const std::string& path, const std::string& tag, bool executable = true) {
  std::ofstream(path) << "#!/bin/sh\nprintf '" << tag << "[%s]' \"$*\"\n";
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// A scratch current directory holding the programs "tool", "echo", "if",
// "2" and "tö", a file "data" that may not be run and a folder "folder",
// with a directory on PATH (before the system's) holding "tool", "data"
// and "folder" of its own. Runs body there in a child and gives its output.
std::string in_tool_directory(const std::string& dir, const std::function<void()>& body) {
  return run_in_child([&] {
    std::string bin = dir + "/bin", here = dir + "/here";
    ::mkdir(bin.c_str(), 0755);
    ::mkdir(here.c_str(), 0755);
    for (const char* name : {"tool", "data", "folder"}) make_script(bin + "/" + name, "path");
    for (const char* name : {"tool", "echo", "if", "2", "t\xc3\xb6"}) make_script(here + "/" + name, "here");
    make_script(here + "/data", "here", false);
    ::mkdir((here + "/folder").c_str(), 0755);
    ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    ::unsetenv("COMSPEC");
    if (::chdir(here.c_str()) != 0) std::abort();
    body();
  }).out;
}

}  // namespace

TEST_F(ProcessTest, RunqqFindsAProgramInTheCurrentDirectoryBeforePath) {
  struct Case {
    const char* file;
    const char* line;
    const char* out;
  };
  const Case cases[] = {
      {"tool", "", "here[]=0"},                 // the current directory's, not PATH's
      {"tool", "a \"b c\"", "here[a b c]=0"},
      {"tool   ", "x", "here[x]=0"},            // trailing blanks are not the name's
      {"data", "x", "path[x]=0"},               // a file that may not be run is passed over
      {"folder", "x", "path[x]=0"},             // and a folder too
      {"dravport-nothing", "", "-1 2"},
  };
  for (const Case& c : cases) {
    std::string out = in_tool_directory(dir, [&] {
      int rc = runqq_f(c.file, c.line);
      std::fflush(stdout);
      if (rc < 0)
        std::printf("%d %d", rc, plat::get_errno());
      else
        std::printf("=%d", rc);
    });
    EXPECT_EQ(out, c.out) << c.file;
  }
  // CreateProcessA without an application looks in the same places.
  std::string out = in_tool_directory(dir, [] {
    plat::ProcessInformation pi;
    if (!plat::CreateProcessA(nullptr, "tool \"1 2\"", true, &pi)) return;
    plat::WaitForSingleObject(pi.process, plat::kInfinite);
    plat::CloseHandle(pi.process);
  });
  EXPECT_EQ(out, "here[1 2]");
}

TEST_F(ProcessTest, CommandsRunTheirFirstWordFromTheCurrentDirectory) {
  struct Case {
    const char* command;
    const char* out;
  };
  const Case cases[] = {
      {"tool arg", "here[arg]"},
      {"  \ttool", "here[]"},
      {"tool;printf ' next'", "here[] next"},
      {"tool|cat", "here[]"},
      {"tool&&tool x", "here[]path[x]"},         // the first word only
      {"tool>/dev/stdout", "here[]"},
      {"data x", "path[x]"},                     // may not be run: left to the shell
      {"folder x", "path[x]"},
      {"'tool' x", "path[x]"},                   // quoted: the shell's own search
      {"t\"\"ool x", "path[x]"},
      {"tool$EMPTY x", "path[x]"},               // expanded: likewise
      {"echo hi", "hi\n"},                       // the shell's built-in command
      {"if true; then printf yes; fi", "yes"},   // and its reserved word
      {"2>/dev/null printf two", "two"},         // a redirection's descriptor
      {"tool=1 printf set", "set"},              // an assignment
      {"tool() { printf fn; }; tool", "fn"},     // a function defined
      {"tool\\ x", ""},                         // the escaped blank is the name's: none such
      {"./tool x", "here[x]"},
      {"t\xc3\xb6 x", "here[x]"},              // letters of other scripts
      // A byte above 127 before "|" might lead a double-byte character: the
      // shell's search (which finds none such along PATH).
      {"t\xc3\xb6|cat", ""},
  };
  for (const Case& c : cases) {
    std::string out = in_tool_directory(dir, [&] {
      ::setenv("EMPTY", "", 1);
      std::string command = c.command;
      system_f(command);
      std::fflush(stdout);
      std::printf("|");
      std::fflush(stdout);
      systemqq_f(command);
    });
    EXPECT_EQ(out, std::string(c.out) + "|" + c.out) << c.command;
  }
}

TEST(Runqq, TheProgramsBufferedOutputComesBeforeTheChilds) {
  // Standard output is a pipe here: the C stream holds what it is given.
  auto r = run_in_child([] {
    ::unsetenv("COMSPEC");
    std::printf("program ");
    system_f("printf 'system '");
    std::printf("program ");
    systemqq_f("printf 'systemqq '");
    std::printf("program ");
    runqq_f("printf", "runqq");
  });
  EXPECT_EQ(r.out, "program system program systemqq program runqq");
}

TEST(Runqq, ExitCodesComeBackWhenTheProgramIgnoresSigchld) {
  // The system reaps the children of such a program at once, with their
  // status.
  auto r = run_in_child([] {
    ::signal(SIGCHLD, SIG_IGN);
    std::printf("%d %d %d ", runqq_f("sh", "-c \"exit 3\""), system_f("exit 4"), systemqq_f("exit 0"));
    plat::ProcessInformation pi;
    std::uint32_t code = 0;
    bool got = plat::CreateProcessA("/bin/sh", "/c exit 5", false, &pi) &&
               plat::WaitForSingleObject(pi.process, plat::kInfinite) == plat::kWaitObject0 &&
               plat::GetExitCodeProcess(pi.process, &code);
    std::printf("%d %u", got, code);
  });
  EXPECT_EQ(r.out, "3 4 1 1 5");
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

TEST(Kill, AChildThatHasEndedIsNotEndedAgain) {
  auto r = run_in_child([] {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    siginfo_t info;
    ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);  // a zombie now
    std::int32_t pid = child, kill9 = 9;
    std::printf("%d ", KILL(&pid, &kill9));
    ::waitpid(child, nullptr, 0);
    std::printf("%d", KILL(&pid, &kill9));  // no such process any more
  });
  EXPECT_EQ(r.out, "5 87");
}

TEST(SystemQQ, AChildSubreaperGetsNoZombies) {
  auto r = run_in_child([] {
    ::unsetenv("COMSPEC");
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (int i = 0; i < 10; ++i) {
      systemqq_f("true");
      system_f("true");
      runqq_f("true", "");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::printf("%d", testing_support::child_processes(false));
  });
  EXPECT_EQ(r.out, "0");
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

// Runs an instruction the processor does not define (SIGILL). The compiler's
// trap is one on x86, a breakpoint (SIGTRAP) on 64-bit ARM.
[[noreturn]] static void illegal_instruction() {
#if defined(__aarch64__)
  asm volatile("udf #0");
#endif
  __builtin_trap();
}

TEST(Signals, AFaultComesBackToTheDefaultAfterTheHandler) {
  for (int number : {4, 11}) {
    auto r = run_in_child([&] {
      std::int16_t n = static_cast<std::int16_t>(number);
      SIGNALQQ(&n, say_number);
      if (number == 11) *static_cast<volatile int*>(nullptr) = 1;
      illegal_instruction();
    }, {}, 10);
    EXPECT_EQ(r.out, (number < 10 ? "0" : "") + std::to_string(number) + " ") << number;
    EXPECT_EQ(r.signal, number == 11 ? SIGSEGV : SIGILL) << number;
  }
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
