// The library's routines from several threads at once, on every system the
// library is built for: commands started together, the environment read
// beside its writers, and file searches side by side. Threads start
// together at a barrier. (Linux's own cases, children forked without a
// program and directories deeper than a page, are in test_threads_posix.)
// Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dravport.h"
#include "support/child.h"
#include "support/system.h"
#include "support/together.h"

using testing_support::kInterpreter;

using testing_support::together;

namespace {

std::int32_t system_f(const std::string& c) { return SYSTEM(c.data(), c.size()); }
std::int32_t systemqq_f(const std::string& c) { return SYSTEMQQ(c.data(), c.size()); }
std::int32_t runqq_f(const std::string& f, const std::string& l) { return RUNQQ(f.data(), l.data(), f.size(), l.size()); }
void setenvqq_f(const std::string& assignment) { SETENVQQ(assignment.data(), assignment.size()); }

}  // namespace

TEST(ThreadsCommands, CommandsStartedAtOnceFromSeveralThreadsAllComeBack) {
  testing_support::unset_env("COMSPEC");
  constexpr int kThreads = 4, kRounds = 10;
  const std::string exit_0 = std::string(kInterpreter.command_switch) + " \"exit 0\"";
  // RUNQQ starts its program with the C run-time's spawn call, which under
  // Wine fails (errno 2) or never returns when threads spawn at once; SYSTEM
  // and SYSTEMQQ start theirs with the system's own call.
  const int kinds = testing_support::under_wine() ? 2 : 3;
  if (kinds == 2) std::printf("skipped under Wine: RUNQQ from several threads at once (its spawn call)\n");
  std::atomic<int> done{0};
  std::barrier round(kThreads);
  together(kThreads, [&](int i) {
    for (int k = 0; k < kRounds; ++k) {
      round.arrive_and_wait();
      // SYSTEM and RUNQQ give the command's status, SYSTEMQQ true for 0.
      int kind = (i + k) % kinds;
      std::int32_t rc = kind == 0 ? system_f("exit 0") : kind == 1 ? systemqq_f("exit 0") : runqq_f(kInterpreter.name, exit_0);
      if (rc == (kind == 1 ? 1 : 0)) ++done;
    }
  });
  EXPECT_EQ(done.load(), kThreads * kRounds);
}

TEST(ThreadsEnvironment, ReadersSeeAVariableThatStaysSetWhileWritersChangeOthers) {
  // Variables ahead of the one that stays, which the writers remove (the
  // table's later entries move down) while adding others (the table grows
  // and moves).
  constexpr int kVariables = 400;
  // Set where every reader looks: the C run-time's table (GETENV) and the
  // system's block (GETENVQQ, SCANENV, and SETENVQQ's writes) are one on
  // Linux, two on Windows.
  for (int k = 0; k < kVariables; ++k) testing_support::set_env("DRAVPORT_P" + std::to_string(k), "x");
  testing_support::set_env("DRAVPORT_STAYS", "here");
  std::atomic<int> writers{2};
  std::atomic<int> misses{0}, reads{0};
  together(5, [&](int i) {
    if (i < 2) {
      for (int k = i; k < kVariables; k += 2) {
        setenvqq_f("DRAVPORT_P" + std::to_string(k) + "=");
        setenvqq_f("DRAVPORT_T" + std::to_string(k) + "=value");
      }
      --writers;
      return;
    }
    while (writers > 0) {
      char value[16], name[32];
      if (i == 2) {
        GETENV("DRAVPORT_STAYS", value, 14, sizeof value);
        if (std::string(value, 4) != "here") ++misses;
      } else if (i == 3) {
        if (GETENVQQ("DRAVPORT_STAYS", value, 14, sizeof value) != 4 || std::string(value, 4) != "here") ++misses;
      } else {
        SCANENV("DRAVPORT_T", name, value, 10, sizeof name, sizeof value);
        if (std::string(name, 10) != "DRAVPORT_T" && name[0] != ' ') ++misses;
      }
      ++reads;
    }
  });
  EXPECT_EQ(misses.load(), 0);
  EXPECT_GT(reads.load(), 0);
  for (int k = 0; k < kVariables; ++k) setenvqq_f("DRAVPORT_T" + std::to_string(k) + "=");
  testing_support::unset_env("DRAVPORT_STAYS");
}

TEST(ThreadsFiles, SearchesInSeveralThreadsEachSeeEveryName) {
  const std::string dir = testing_support::make_temp_dir("dravport_search_threads_");
  constexpr int kFiles = 60, kThreads = 4, kRounds = 10;
  for (int k = 0; k < kFiles; ++k) std::ofstream((std::filesystem::path(dir) / ("f" + std::to_string(k) + ".txt")).string());
  const std::string pattern = (std::filesystem::path(dir) / "*.txt").string();
  std::atomic<int> wrong{0};
  together(kThreads, [&](int) {
    for (int round = 0; round < kRounds; ++round) {
      std::int32_t handle = -1;
      int seen = 0;
      file_info info;
      for (;;) {
        GETFILEINFOQQ(pattern.data(), &info, &handle, pattern.size());
        if (handle < 0) break;  // -2 once every name was given, and the search ended
        ++seen;
      }
      if (seen != kFiles) ++wrong;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
