// The library's routines from several threads at once, in Linux's own
// settings: threads started together at a barrier, with processes forked
// without a program at the same moment (Linux's own way to make a child),
// and directories deeper than a page. (The cases every system shares are in
// test_threads.cpp.) Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dravport.h"
#include "support/together.h"
#include "support/child.h"

using testing_support::run_in_child;

using testing_support::together;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::int32_t systemqq_f(const std::string& c) { return SYSTEMQQ(c.data(), c.size()); }

}  // namespace

// ---- running commands ----------------------------------------------------------

TEST(ThreadsCommands, ACommandDoesNotWaitForChildrenOtherThreadsFork) {
  auto r = run_in_child([] {
    ::unsetenv("COMSPEC");
    std::atomic<bool> commands_done{false};
    double slowest = 0;
    together(2, [&](int i) {
      if (i == 0) {
        // Children without a program that live two seconds, forked again and
        // again while the other thread runs commands.
        std::vector<pid_t> children;
        while (!commands_done && children.size() < 200) {
          pid_t pid = ::fork();
          if (pid == 0) {
            ::usleep(2000000);
            ::_exit(0);
          }
          if (pid > 0) children.push_back(pid);
          ::usleep(2000);
        }
        while (!commands_done) ::usleep(1000);
        for (pid_t pid : children) ::kill(pid, SIGKILL);
        for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
      } else {
        for (int k = 0; k < 20; ++k) {
          auto start = Clock::now();
          systemqq_f("true");
          slowest = std::max(slowest, seconds_since(start));
        }
        commands_done = true;
      }
    });
    std::printf("%d", slowest < 1.0);
  }, {}, 60);
  EXPECT_EQ(r.out, "1");
}

// ---- the environment: the Linux layer's lock ------------------------------------

TEST(ThreadsEnvironment, SetenvqqIsNotHeldBackByReadersThatNeverPause) {
  auto r = run_in_child([] {
    // Two values of different lengths and letters: a value read half before
    // and half after a change would show in either.
    const std::string set_a = "DRAVPORT_TURN=" + std::string(40, 'a');
    const std::string set_b = "DRAVPORT_TURN=" + std::string(24, 'b');
    const std::string value_a = std::string(40, 'a') + std::string(24, ' ');
    const std::string value_b = std::string(24, 'b') + std::string(40, ' ');
    SETENVQQ(set_a.data(), set_a.size());
    constexpr int kReaders = 4, kChanges = 200;
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, reading{0};
    double slowest = 0;
    together(kReaders + 1, [&](int i) {
      if (i < kReaders) {
        char value[64];
        for (bool first = true; !stop.load(std::memory_order_relaxed); first = false) {
          GETENV("DRAVPORT_TURN", value, 13, sizeof value);  // ends the process when not found
          std::string got(value, sizeof value);
          if (got != value_a && got != value_b) ++torn;
          if (first) ++reading;
        }
        return;
      }
      // The changes begin once every reader is in its loop.
      while (reading.load() < kReaders) std::this_thread::yield();
      for (int k = 0; k < kChanges; ++k) {
        const std::string& text = k % 2 ? set_a : set_b;
        auto start = Clock::now();
        SETENVQQ(text.data(), text.size());
        slowest = std::max(slowest, seconds_since(start));
      }
      stop = true;
    });
    std::fprintf(stderr, "slowest change: %.6f s\n", slowest);
    std::printf("%d %d", torn.load(), slowest < 0.1);
  }, {}, 30);
  EXPECT_TRUE(r.exited) << r.signal;
  EXPECT_EQ(r.out, "0 1") << r.err;
}

// ---- deleting files ------------------------------------------------------------

namespace {

void make_files(const std::string& dir, const char* prefix, int n) {
  for (int k = 0; k < n; ++k) {
    std::string path = dir + "/" + prefix + std::to_string(k) + ".txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f) std::fclose(f);
  }
}

}  // namespace

TEST(ThreadsFiles, TwoThreadsDeletingInTwoDirectoriesDeleteOnlyTheirOwn) {
  auto r = run_in_child([] {
    char base_template[] = "/tmp/dravport_delXXXXXX";
    const char* base = ::mkdtemp(base_template);
    if (base == nullptr) return;
    const std::string dirs[2] = {std::string(base) + "/one", std::string(base) + "/two"};
    for (const auto& d : dirs) ::mkdir(d.c_str(), 0700);
    int wrong = 0;
    for (int round = 0; round < 20; ++round) {
      make_files(dirs[0], "a", 100);
      make_files(dirs[1], "b", 100);
      std::int32_t counts[2] = {0, 0};
      together(2, [&](int i) {
        std::string pattern = dirs[i] + "/*.txt";
        counts[i] = DELFILESQQ(pattern.data(), pattern.size());
      });
      if (counts[0] != 100 || counts[1] != 100) ++wrong;
    }
    for (const auto& d : dirs) ::rmdir(d.c_str());
    ::rmdir(base);
    std::printf("%d", wrong);
  }, {}, 60);
  EXPECT_EQ(r.out, "0");
}

TEST(ThreadsFiles, ACurrentDirectoryDeeperThanAPageIsSearchedAndDeletedIn) {
  // Made one relative step at a time: no name that long reaches the system.
  auto r = run_in_child([] {
    char base_template[] = "/tmp/dravport_deepXXXXXX";
    const char* base = ::mkdtemp(base_template);
    if (base == nullptr || ::chdir(base) != 0) return;
    const std::string step(200, 'd');
    for (int k = 0; k < 24; ++k)  // 24 * 201 bytes below the base
      if (::mkdir(step.c_str(), 0700) != 0 || ::chdir(step.c_str()) != 0) return;
    make_files(".", "f", 3);
    struct stat before, after;
    ::stat(".", &before);
    file_info info;
    std::int32_t handle = -1;
    int found = 0;
    for (;;) {
      GETFILEINFOQQ("*.txt", &info, &handle, 5);
      if (handle < 0) break;  // the end (-2), or no search (-3)
      ++found;
    }
    std::int32_t deleted = DELFILESQQ("*.txt", 5);
    ::stat(".", &after);
    bool same = before.st_ino == after.st_ino && before.st_dev == after.st_dev;
    std::printf("%d %d %d", found, deleted, same);
    for (int k = 0; k < 24 && ::chdir("..") == 0; ++k) ::rmdir(step.c_str());
    ::rmdir(base);
  }, {}, 60);
  EXPECT_EQ(r.out, "3 3 1");
}
