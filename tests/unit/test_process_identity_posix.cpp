// Identity routines where Linux's own notions come in: real and effective
// user numbers, the password database, host names of a new namespace.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

// <sys/ioctl.h> names a terminal default CTIME; in these tests it is the
// routine.
#undef CTIME

#include "dravport.h"
#include "support/child.h"
#include "test_process_support.h"

using testing_support::run_in_child;
using namespace process_test;

TEST(Identity, ProcessUserAndGroupNumbersAreTheRealOnes) {
  EXPECT_EQ(GETPID(), ::getpid());
  EXPECT_EQ(GETUID(), static_cast<std::int32_t>(::getuid()));
  EXPECT_EQ(GETGID(), static_cast<std::int32_t>(::getgid()));
  // In a child whose real and effective ids differ, the real ones count.
  auto r = run_in_child([] {
    if (::setresgid(4321, 0, 0) != 0 || ::setresuid(1234, 0, 0) != 0) {
      std::printf("skip");
      return;
    }
    std::printf("%d %d %d", GETUID(), GETGID(), GETPID() == ::getpid());
  });
  if (r.out == "skip") GTEST_SKIP() << "cannot change ids";
  EXPECT_EQ(r.out, "1234 4321 1");
}

TEST(Getlog, NoNameGivesBlanks) {
  auto r = run_in_child([] {
    if (::getpwuid(54329) != nullptr || ::setuid(54329) != 0) {
      std::printf("skip");
      return;
    }
    std::printf("[%s]", getlog(6).c_str());
  });
  if (r.out == "skip") GTEST_SKIP() << "cannot become a user without a name";
  EXPECT_EQ(r.out, "[      ]");
}

TEST(Hostnm, FifteenAndLongNames) {
  // Host names of a new namespace: 15 characters, and the longest there is.
  auto r = run_in_child([] {
    if (::unshare(CLONE_NEWUTS) != 0) {
      std::printf("skip");
      return;
    }
    const std::string fifteen = "abcdefghijklmno", longest(64, 'h');
    ::sethostname(fifteen.data(), fifteen.size());
    Host h15 = hostnm(15), h16 = hostnm(16);
    ::sethostname(longest.data(), longest.size());
    Host h64 = hostnm(64), h65 = hostnm(65), h200 = hostnm(200);
    std::printf("%d %d[%s] %d %d %d %d", h15.result, h16.result, h16.name.c_str(), h64.result, h65.result,
                h65.name == longest + " ", h200.name == longest + std::string(136, ' '));
  });
  if (r.out == "skip") GTEST_SKIP() << "no new UTS namespace";
  EXPECT_EQ(r.out, "1 0[abcdefghijklmno ] 1 0 1 1");
}

TEST(Getlog, ALongNameIsNotCutByAFixedBuffer) {
  // A user whose name is far longer than the usual buffer, from a password
  // database of the test's own in a private mount namespace.
  const std::string name(100, 'u');
  auto r = run_in_child([&] {
    char path[] = "/tmp/dravport_passwd_XXXXXX";
    int fd = ::mkstemp(path);
    std::string line = name + ":x:54330:54330::/:/bin/sh\n";
    bool ready = fd >= 0 && ::fchmod(fd, 0644) == 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                 ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                 ::mount(path, "/etc/passwd", nullptr, MS_BIND, nullptr) == 0 && ::setuid(54330) == 0;
    ::unlink(path);
    if (!ready) {
      std::printf("skip");
      return;
    }
    std::string full = getlog(120), cut = getlog(70);
    std::printf("%d %d", full == name + std::string(20, ' '), cut == name.substr(0, 70));
  });
  if (r.out == "skip") GTEST_SKIP() << "no private password database";
  EXPECT_EQ(r.out, "1 1") << r.err;
}
