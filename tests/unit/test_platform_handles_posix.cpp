// The platform layer's handles: one table for process handles and tokens,
// the calling process's pseudo handle, and closing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/identity.h"
#include "platform/process.h"
#include "platform/time.h"
#include "support/child.h"

using testing_support::run_in_child;

namespace {

constexpr std::uint32_t kAllTokenRights = plat::TOKEN_QUERY | plat::TOKEN_ADJUST_PRIVILEGES;

// Opens the calling process's token through the pseudo handle. It uses EXPECT rather than ASSERT,
// so a failure returns nullptr and the test goes on; callers that need the token check it
// themselves.
plat::HANDLE open_token() {
  plat::HANDLE token = nullptr;
  EXPECT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), kAllTokenRights, &token));
  return token;
}

// The lowest descriptor number not in use: the next one the system gives.
int next_descriptor() {
  // dup takes the lowest free number. Closing it at once frees that number again, so the next
  // descriptor the process opens, such as the one behind a process handle, receives it.
  int fd = ::dup(0);
  ::close(fd);
  return fd;
}

// F_GETFD returns -1 on a closed descriptor and changes nothing on an open one, so this only tests
// whether fd is open.
bool descriptor_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// A child process that waits to be killed.
pid_t start_idle_child() {
  // The child spins in pause, so only a signal that kills it, such as end_child's SIGKILL, ends
  // it. The parent gets its pid.
  pid_t pid = ::fork();
  if (pid == 0) {
    for (;;) ::pause();
  }
  return pid;
}

// waitpid after the kill reaps the child, so no zombie is left behind for later tests.
void end_child(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

// Process handles and tokens come from one table. The two values must therefore differ, and each
// must be refused on its second close.
TEST(Handles, ASecondCloseAndAnUnknownHandleAreRefused) {
  pid_t child = start_idle_child();
  plat::HANDLE token = open_token();
  plat::HANDLE process = plat::OpenProcess(plat::kProcessTerminate, false, static_cast<std::uint32_t>(child));
  ASSERT_NE(process, nullptr);
  ASSERT_NE(token, nullptr);
  EXPECT_NE(process, token);
  for (plat::HANDLE h : {token, process}) {
    EXPECT_TRUE(plat::CloseHandle(h));
    // Clearing the last error first proves the failing close set kErrorInvalidHandle itself.
    plat::SetLastError(0);
    EXPECT_FALSE(plat::CloseHandle(h));
    EXPECT_EQ(plat::GetLastError(), plat::kErrorInvalidHandle);
  }
  // A new handle does not take the closed one's value, which stays refused.
  plat::HANDLE again = open_token();
  // Values are not reused, so a stale handle keeps failing instead of reaching the newly opened
  // token.
  EXPECT_NE(again, token);
  EXPECT_FALSE(plat::GetTokenInformation(token, plat::TokenUser, nullptr, 0, nullptr));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorInvalidHandle);
  EXPECT_TRUE(plat::CloseHandle(again));
  end_child(child);

  // Null and a value never issued are refused with the same code as a closed handle.
  for (plat::HANDLE h : {static_cast<plat::HANDLE>(nullptr), reinterpret_cast<plat::HANDLE>(0x1234)}) {
    plat::SetLastError(0);
    EXPECT_FALSE(plat::CloseHandle(h));
    EXPECT_EQ(plat::GetLastError(), plat::kErrorInvalidHandle);
  }
}

TEST(Handles, EachCallTakesOnlyItsOwnKindOfHandle) {
  pid_t child = start_idle_child();
  plat::HANDLE token = open_token();
  plat::HANDLE process = plat::OpenProcess(plat::kProcessTerminate, false, static_cast<std::uint32_t>(child));
  plat::TOKEN_PRIVILEGES p{};
  // Aligned so the buffer can hold the token records GetTokenInformation writes.
  alignas(8) unsigned char buffer[64];
  std::uint32_t used = 0;
  plat::FILETIME c{}, e{}, k{}, u{};
  struct Case {
    const char* call;
    std::function<bool()> run;
  };
  // Each call gets a live handle of the wrong kind. A process handle from OpenProcess also counts
  // as wrong for OpenProcessToken and GetProcessTimes.
  const Case cases[] = {
      {"wait on a token", [&] { return plat::WaitForSingleObject(token, 0) != plat::kWaitFailed; }},
      {"end a token", [&] { return plat::TerminateProcess(token, 9); }},
      {"adjust a process", [&] { return plat::AdjustTokenPrivileges(process, true, &p, 0, nullptr, nullptr); }},
      {"query a process",
       [&] { return plat::GetTokenInformation(process, plat::TokenUser, buffer, sizeof buffer, &used); }},
      {"token of a process handle", [&] { return plat::OpenProcessToken(process, plat::TOKEN_QUERY, &token); }},
      {"times of another process", [&] { return plat::GetProcessTimes(process, &c, &e, &k, &u); }},
  };
  // The last error is reset before every case, so each code checked comes from that case's own
  // call.
  for (const Case& c : cases) {
    plat::SetLastError(0);
    EXPECT_FALSE(c.run()) << c.call;
    EXPECT_EQ(plat::GetLastError(), plat::kErrorInvalidHandle) << c.call;
  }
  // The process handle still works.
  EXPECT_EQ(plat::WaitForSingleObject(process, 0), plat::kWaitTimeout);
  EXPECT_TRUE(plat::TerminateProcess(process, 9));
  // The refused calls left the handle usable: with an infinite wait, it reports the child ended
  // after TerminateProcess. The following waitpid then reaps the child.
  EXPECT_EQ(plat::WaitForSingleObject(process, plat::kInfinite), plat::kWaitObject0);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(plat::CloseHandle(process));
  EXPECT_TRUE(plat::CloseHandle(token));
}

TEST(Handles, ThePseudoHandleNeedsNoClosing) {
  plat::HANDLE self = plat::GetCurrentProcess();
  // The pseudo handle is INVALID_HANDLE_VALUE. Closing it succeeds any number of times and leaves
  // it usable for OpenProcessToken and waits.
  EXPECT_EQ(self, plat::INVALID_HANDLE_VALUE);
  EXPECT_TRUE(plat::CloseHandle(self));
  EXPECT_TRUE(plat::CloseHandle(self));
  plat::HANDLE token = nullptr;
  EXPECT_TRUE(plat::OpenProcessToken(self, plat::TOKEN_QUERY, &token));
  EXPECT_TRUE(plat::CloseHandle(token));
  // A wait on the calling process can only time out, since the process is still running.
  EXPECT_EQ(plat::WaitForSingleObject(self, 1), plat::kWaitTimeout);
  // Ending the calling process through it gives the exit code.
  auto r = run_in_child([] {
    // The flush empties anything buffered earlier, so the child's output holds only what follows.
    // An empty output shows TerminateProcess never returned to the printf.
    std::fflush(stdout);
    plat::TerminateProcess(plat::GetCurrentProcess(), 7);
    std::printf("still running");
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 7);
  EXPECT_EQ(r.out, "");
}

TEST(Handles, ClosingAProcessHandleFreesItsDescriptor) {
  pid_t child = start_idle_child();
  // Taken before OpenProcess, so fd is the number the new handle's descriptor will get.
  const int fd = next_descriptor();
  plat::HANDLE process = plat::OpenProcess(plat::kProcessTerminate, false, static_cast<std::uint32_t>(child));
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(descriptor_open(fd));
  EXPECT_TRUE(plat::CloseHandle(process));
  EXPECT_FALSE(descriptor_open(fd));

  // Closed while another thread waits on it: the wait keeps the descriptor
  // until it returns, and then it is freed.
  process = plat::OpenProcess(plat::kProcessTerminate, false, static_cast<std::uint32_t>(child));
  std::uint32_t waited = 0;
  // The 300 ms wait on an idle child can only time out. The 50 ms sleep lets it start waiting
  // before the handle is closed under it.
  std::thread waiter([&] { waited = plat::WaitForSingleObject(process, 300); });
  ::usleep(50 * 1000);
  EXPECT_TRUE(plat::CloseHandle(process));
  waiter.join();
  EXPECT_EQ(waited, plat::kWaitTimeout);
  // Checked only after join: the descriptor outlives CloseHandle until the wait returns.
  EXPECT_FALSE(descriptor_open(fd));
  end_child(child);
}

TEST(Handles, ATokenKeepsThePrivilegesEnabledThroughIt) {
  // Runs in a child because enabling the privilege changes the process's own state.
  auto r = run_in_child([] {
    plat::LUID luid{};
    plat::LookupPrivilegeValueA(nullptr, plat::SE_SYSTEMTIME_NAME, &luid);
    const plat::TOKEN_PRIVILEGES enable{1, {{luid, plat::SE_PRIVILEGE_ENABLED}}};
    // The clock right as the token's privileges list it: '-' not held,
    // '0' held and disabled, '1' enabled.
    auto state = [](plat::HANDLE token) {
      alignas(8) unsigned char buffer[64];
      std::uint32_t used = 0;
      // Only the first entry is read, so the token's privilege list is expected to hold just the
      // clock right, or nothing. A failed query gives '?'.
      if (!plat::GetTokenInformation(token, plat::TokenPrivileges, buffer, sizeof buffer, &used)) return '?';
      const auto* p = reinterpret_cast<const plat::TOKEN_PRIVILEGES*>(buffer);
      if (p->PrivilegeCount == 0) return '-';
      return (p->Privileges[0].Attributes & plat::SE_PRIVILEGE_ENABLED) != 0 ? '1' : '0';
    };
    plat::HANDLE token = open_token();
    // Disabling all privileges first gives a known start. A token with no privileges at all means
    // the right is not held, and the test is skipped.
    plat::AdjustTokenPrivileges(token, true, nullptr, 0, nullptr, nullptr);
    if (state(token) == '-') {
      std::printf("skip");
      return;
    }
    std::string out(1, state(token));
    plat::AdjustTokenPrivileges(token, false, &enable, 0, nullptr, nullptr);
    out += state(token);
    // A later call on the same token finds the privilege enabled.
    plat::TOKEN_PRIVILEGES before{};
    std::uint32_t size = 0;
    // Passing a buffer for the previous state gives '1': the enable two lines up took effect on
    // this same token.
    plat::AdjustTokenPrivileges(token, false, &enable, sizeof before, &before, &size);
    out += (before.Privileges[0].Attributes & plat::SE_PRIVILEGE_ENABLED) != 0 ? '1' : '0';
    // A token opened now starts from the process's state.
    plat::HANDLE other = open_token();
    // A second token opened after the enable reads '1' too. The string so far is "0111", and
    // disabling all through the first token then adds the final '0'.
    out += state(other);
    plat::CloseHandle(other);
    plat::AdjustTokenPrivileges(token, true, nullptr, 0, nullptr, nullptr);
    out += state(token);
    // Too small a buffer reports the size needed.
    std::uint32_t needed = 0;
    unsigned char small[4];
    bool ok = plat::GetTokenInformation(token, plat::TokenPrivileges, small, sizeof small, &needed);
    std::printf("%s %d %u %u", out.c_str(), ok, static_cast<unsigned>(plat::GetLastError()),
                static_cast<unsigned>(needed));
    plat::CloseHandle(token);
  });
  if (r.out == "skip") GTEST_SKIP() << "the process cannot hold the right to set the clock";
  // "01110" is the five states traced above. Then come ok 0, error 122
  // (ERROR_INSUFFICIENT_BUFFER), and needed equal to one TOKEN_PRIVILEGES record.
  EXPECT_EQ(r.out, "01110 0 122 " + std::to_string(sizeof(plat::TOKEN_PRIVILEGES)));
}

TEST(Handles, AQueryNeedsTheRightToQuery) {
  plat::HANDLE token = nullptr;
  // The token is opened with adjust rights only. The query is refused with access denied rather
  // than invalid handle, and the close still succeeds.
  ASSERT_TRUE(plat::OpenProcessToken(plat::GetCurrentProcess(), plat::TOKEN_ADJUST_PRIVILEGES, &token));
  alignas(8) unsigned char buffer[64];
  std::uint32_t used = 0;
  EXPECT_FALSE(plat::GetTokenInformation(token, plat::TokenUser, buffer, sizeof buffer, &used));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorAccessDenied);
  EXPECT_TRUE(plat::CloseHandle(token));
}
