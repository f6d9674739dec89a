// Ending the process, running commands and programs, KILL, signals,
// sleeping and the error mode, on both systems.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dravport.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "support/child.h"
#include "support/system.h"
#include "test_process_support.h"

using testing_support::kInterpreter;
using testing_support::run_in_child;

using namespace process_test;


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

// ---- SYSTEM and SYSTEMQQ -------------------------------------------------------

TEST_F(ProcessTest, SystemRunsTheCommandThroughTheInterpreterAndWaits) {
  testing_support::unset_env("COMSPEC");
  std::string out = file("out");
  EXPECT_EQ(system_f(echo_into("a b", out) + "   "), 0);
  // There when SYSTEM returns. The trailing blanks reach the interpreter:
  // the POSIX shell drops them, the Windows one writes them.
  std::string line = line_of(out);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "a b");
  EXPECT_EQ(line.size(), kInterpreter.name == std::string("cmd") ? 6u : 3u);
  EXPECT_EQ(system_f("exit 3"), 3);  // the command's own status
  EXPECT_EQ(system_f("exit 0"), 0);
}

TEST_F(ProcessTest, SystemQQStartsTheInterpreterComspecNames) {
  testing_support::unset_env("COMSPEC");
  EXPECT_EQ(systemqq_f(echo_into("first", file("first")) + "    "), 1);
  EXPECT_TRUE(appears(file("first")));
  testing_support::set_env("COMSPEC", plat::default_command_interpreter());
  EXPECT_EQ(systemqq_f(echo_into("again", file("again"))), 1);
  EXPECT_TRUE(appears(file("again")));
  EXPECT_EQ(line_of(file("again")), "again");
  // True only when the command ran and ended with 0.
  EXPECT_EQ(systemqq_f("exit 1"), 0);
  EXPECT_EQ(systemqq_f("exit 0"), 1);
  testing_support::set_env("COMSPEC", file("no-such-interpreter"));
  EXPECT_EQ(systemqq_f("exit 0"), 0);
  testing_support::unset_env("COMSPEC");
}

// ---- RUNQQ ---------------------------------------------------------------------------

TEST(Runqq, ExitCodesAndFailures) {
  struct Case {
    std::string file, line;
    int result;
    int err;
  };
  const std::string exit_7 = std::string(kInterpreter.command_switch) + " \"exit 7\"";
  // errno is the C run-time's; after a run it may hold what the search
  // met on its way (-1: not looked at).
  const Case cases[] = {
      {kInterpreter.name, exit_7, 7, -1},                   // found along PATH
      {"dravport-no-such-program", "", -1, plat::kENOENT},  // not on PATH
      // Wine's C run-time reports an empty name as a bad descriptor (9)
      {"", "", -1, testing_support::under_wine() ? 9 : plat::kENOENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runqq_f(c.file, c.line), c.result) << c.file;
    if (c.err >= 0) EXPECT_EQ(plat::get_errno(), c.err) << c.file;
  }
  EXPECT_EQ(RUNQQ(nullptr, "x", 0, 1), -1);
  EXPECT_EQ(plat::get_errno(), plat::kEINVAL);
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

// ---- KILL ------------------------------------------------------------------------------

TEST(Kill, EndsAChildOnlyWithSignalNine) {
  int child = testing_support::start_idle_process();
  std::int32_t pid = child, term = 15, kill9 = 9;
  EXPECT_EQ(KILL(&pid, &term), DRAVPORT_ERR_KILL_SIGNAL);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(testing_support::process_running(child));
  EXPECT_EQ(KILL(&pid, &kill9), 0);
  EXPECT_TRUE(testing_support::wait_ended_by_kill(child));
  // It is gone now. Wine frees the process's id a moment after its last
  // handle is closed: until then KILL still finds it.
  int gone = KILL(&pid, &kill9);
  for (int i = 0; i < 200 && gone == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    gone = KILL(&pid, &kill9);
  }
  EXPECT_EQ(gone, 87);
  for (std::int32_t bad : {0, -1}) EXPECT_EQ(KILL(&bad, &kill9), 87) << bad;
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
