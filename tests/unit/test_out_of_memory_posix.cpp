// Running out of memory inside a routine: it reports the failure as it
// reports any other (its failure result, errno 12) and lets no C++
// exception out. Every allocation of the call is made to fail in turn, one
// run each, until the call completes without reaching the failing one.
// (Linux: the allocations are the Linux layer's own; on Windows the same
// routines hand the names to the system's calls.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <thread>

#include "dravport.h"
#include "platform/errors.h"
#include "support/system.h"
#include "test_files_fixture.h"

// ---- an operator new that fails on demand --------------------------------------
// Only in the thread and the process that armed it: a child that a routine
// forks copies the countdown and must not fail in its place.
namespace {
thread_local long countdown = 0;  // 0: off; n: the n-th allocation from now fails
// Which kind of allocation was made to fail: one that throws, or one that
// returns null (std::nothrow), which its caller may live without.
enum class Failed { none, throwing, nothrow };
thread_local Failed failed = Failed::none;
pid_t armed_in = 0;

bool fail_this_one(Failed kind) {
  if (countdown > 0 && --countdown == 0 && ::getpid() == armed_in) {
    failed = kind;
    return true;
  }
  return false;
}

void* allocate(std::size_t n) {
  if (fail_this_one(Failed::throwing)) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* allocate_or_null(std::size_t n) noexcept {
  return fail_this_one(Failed::nothrow) ? nullptr : std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate_or_null(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate_or_null(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using files_test::TempTree;
namespace fs = std::filesystem;

// Whether the call said it ran out of memory: errno 12, or for a routine
// whose failure result is all it reports of a process it could not start,
// the system's last error 8 (not enough memory).
bool reported_no_memory(bool last_error_will_do) {
  return plat::get_errno() == plat::kENOMEM ||
         (last_error_will_do && plat::GetLastError() == plat::kErrorNotEnoughMemory);
}

// A call's arguments and outputs, made before the allocations are set to
// fail, so that only the routine's own allocations are counted.
struct Call {
  std::string a, b, c;
  std::string out = std::string(1024, '#'), out2 = std::string(64, '#');
  file_info info{};
  std::int32_t handle = FILE_FIRST;
  std::int32_t number = 0;
  std::int32_t status[12] = {};
};

struct OomCase {
  const char* routine;
  // Makes the state and the arguments the call expects, afresh before every run.
  std::function<void(const TempTree&, Call&)> setup;
  // Calls the routine, nothing else; its result (0 for a routine without one).
  std::function<std::int32_t(Call&)> call;
  // Whether the call did its work.
  std::function<bool(const TempTree&, Call&, std::int32_t)> succeeded;
  bool last_error_will_do = false;
};

void PrintTo(const OomCase& c, std::ostream* os) { *os << c.routine; }

const OomCase kCases[] = {
    {"MAKEDIRQQ",
     [](const TempTree& t, Call& c) {
       c.a = t.path("a_directory_of_a_long_name");
       fs::remove(c.a);
     },
     [](Call& c) { return MAKEDIRQQ(c.a.data(), c.a.size()); },
     [](const TempTree&, Call& c, std::int32_t r) { return r == 1 && fs::is_directory(c.a); }},
    // Done, it is in the directory (and goes back, so that every run starts
    // where the first began); not done, it must still be where it began,
    // which the test checks after every run.
    {"CHANGEDIRQQ",
     [](const TempTree& t, Call& c) {
       c.a = t.dir("a_directory_to_go_to");
       c.b = fs::current_path().string();
     },
     [](Call& c) { return CHANGEDIRQQ(c.a.data(), c.a.size()); },
     [](const TempTree&, Call& c, std::int32_t r) {
       if (r != 1 || fs::current_path() != fs::path(c.a)) return false;
       fs::current_path(c.b);
       plat::SetEnvironmentVariableA("=C:", nullptr);
       return true;
     }},
    {"RENAMEFILEQQ",
     [](const TempTree& t, Call& c) {
       c.a = t.file("original_with_a_long_name.txt", "x");
       c.b = t.path("renamed_with_a_long_name.txt");
       fs::remove(c.b);
     },
     [](Call& c) { return RENAMEFILEQQ(c.a.data(), c.b.data(), c.a.size(), c.b.size()); },
     [](const TempTree&, Call& c, std::int32_t r) { return r == 1 && fs::exists(c.b); }},
    {"SETFILEACCESSQQ",
     [](const TempTree& t, Call& c) {
       c.a = t.file("given_its_attributes_by_the_call.txt", "x");
       c.number = 0;  // an ordinary file
     },
     [](Call& c) { return SETFILEACCESSQQ(c.a.data(), &c.number, c.a.size()); },
     [](const TempTree&, Call&, std::int32_t r) { return r == 1; }},
    {"DELFILESQQ",
     [](const TempTree& t, Call& c) {
       for (const char* n : {"first_of_three.dat", "second_of_three.dat", "third_of_three.dat"}) t.file(n, "x");
       c.a = t.path("*.dat");
     },
     [](Call& c) { return DELFILESQQ(c.a.data(), c.a.size()); },
     [](const TempTree& t, Call&, std::int32_t r) { return r == 3 && !t.exists("first_of_three.dat"); }},
    {"GETFILEINFOQQ",
     [](const TempTree& t, Call& c) {
       t.file("found_by_the_search.dat", "x");
       c.a = t.path("*.dat");
       c.handle = FILE_FIRST;
     },
     [](Call& c) { return GETFILEINFOQQ(c.a.data(), &c.info, &c.handle, c.a.size()); },
     [](const TempTree&, Call& c, std::int32_t r) {
       bool found = r >= 0 && c.handle > 0 &&
                    std::string(c.info.name, 23) == "found_by_the_search.dat";
       // To the end, which gives the search back.
       while (c.handle > 0 && GETFILEINFOQQ(c.a.data(), &c.info, &c.handle, c.a.size()) >= 0 &&
              c.handle > 0) {
       }
       return found;
     }},
    {"FINDFILEQQ",
     [](const TempTree& t, Call& c) {
       t.file("looked_up_along_the_path.txt", "x");
       testing_support::set_env("DRAVPORT_OOM_SEARCH_PATH", t.root());
       c.a = "looked_up_along_the_path.txt";
       c.b = "DRAVPORT_OOM_SEARCH_PATH";
     },
     [](Call& c) {
       return FINDFILEQQ(c.a.data(), c.b.data(), c.out.data(), c.a.size(), c.b.size(), c.out.size());
     },
     [](const TempTree&, Call&, std::int32_t r) { return r > 0; }},
    {"SCANENV",
     [](const TempTree&, Call& c) {
       testing_support::set_env("DRAVPORT_OOM_SCANNED", "value");
       SCANENV(" ", c.out.data(), c.out2.data(), 1, c.out.size(), c.out2.size());  // a fresh walk next time
       c.a = "DRAVPORT_OOM_SCAN";
     },
     [](Call& c) {
       SCANENV(c.a.data(), c.out.data(), c.out2.data(), c.a.size(), c.out.size(), c.out2.size());
       return 0;
     },
     [](const TempTree&, Call& c, std::int32_t) { return c.out.rfind("DRAVPORT_OOM_SCANNED ", 0) == 0; }},
    {"GETENVQQ",
     [](const TempTree&, Call& c) {
       testing_support::set_env("DRAVPORT_OOM_GOT", "a value long enough to be allocated");
       c.a = "DRAVPORT_OOM_GOT";
     },
     [](Call& c) { return GETENVQQ(c.a.data(), c.out.data(), c.a.size(), c.out.size()); },
     [](const TempTree&, Call& c, std::int32_t r) {
       return r == 35 && c.out.rfind("a value long enough to be allocated ", 0) == 0;
     }},
    {"SETENVQQ",
     [](const TempTree&, Call& c) {
       testing_support::set_env("DRAVPORT_OOM_SET", "the value before");
       c.a = "DRAVPORT_OOM_SET=a value long enough to be allocated";
     },
     [](Call& c) { return SETENVQQ(c.a.data(), c.a.size()); },
     [](const TempTree&, Call&, std::int32_t r) {
       const char* now = std::getenv("DRAVPORT_OOM_SET");
       return r == 1 && now != nullptr && std::string(now) == "a value long enough to be allocated";
     }},
    {"STAT",
     [](const TempTree& t, Call& c) { c.a = t.file("whose_status_is_asked_for.txt", "x"); },
     [](Call& c) { return STAT(c.a.data(), c.status, c.a.size()); },
     [](const TempTree&, Call& c, std::int32_t r) { return r == 0 && c.status[7] == 1; }},
    {"SYSTEMQQ", [](const TempTree&, Call& c) { c.a = "true"; },
     [](Call& c) { return SYSTEMQQ(c.a.data(), c.a.size()); },
     [](const TempTree&, Call&, std::int32_t r) { return r == 1; }, true},
    {"SYSTEM", [](const TempTree&, Call& c) { c.a = "true"; },
     [](Call& c) { return SYSTEM(c.a.data(), c.a.size()); },
     [](const TempTree&, Call&, std::int32_t r) { return r == 0; }, true},
    {"RUNQQ",
     [](const TempTree&, Call& c) {
       c.a = "true";
       c.b = "";
     },
     [](Call& c) { return RUNQQ(c.a.data(), c.b.data(), c.a.size(), c.b.size()); },
     [](const TempTree&, Call&, std::int32_t r) { return r == 0; }},
};

class OutOfMemory : public ::testing::TestWithParam<OomCase> {};

TEST_P(OutOfMemory, EveryAllocationFailingInTurnIsReportedAsFailure) {
  const OomCase& c = GetParam();
  TempTree tree;
  const fs::path before = fs::current_path();
  const int handles_before = testing_support::open_handles();
  int failures_injected = 0;
  constexpr long kMostAllocations = 2000;
  bool completed = false;
  for (long n = 1; n <= kMostAllocations && !completed; ++n) {
    Call args;
    c.setup(tree, args);
    plat::set_errno(0);
    plat::SetLastError(0);
    failed = Failed::none;
    armed_in = ::getpid();
    countdown = n;
    std::int32_t result = c.call(args);
    countdown = 0;
    bool ok = c.succeeded(tree, args, result);
    EXPECT_EQ(fs::current_path(), before) << c.routine << ", allocation " << n;
    if (failed != Failed::none) {
      // Either the routine got over it (another try, a way that needs no
      // memory) and did its work, or it failed and said why.
      if (failed == Failed::throwing) ++failures_injected;
      EXPECT_TRUE(ok || reported_no_memory(c.last_error_will_do))
          << c.routine << ", allocation " << n << ": errno " << plat::get_errno() << ", last error "
          << plat::GetLastError();
    } else {
      EXPECT_TRUE(ok) << c.routine << " failed with all its allocations granted";
      completed = true;
    }
  }
  EXPECT_TRUE(completed) << c.routine << " made more than " << kMostAllocations << " allocations";
  // Nothing left open by a run that failed half way. A command whose call
  // failed after it started runs on by itself; its waiter is reaped by the
  // next start once it has ended, which a further call with every
  // allocation granted gives it.
  for (int tries = 0; tries < 250 && testing_support::open_handles() != handles_before; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Call args;
    c.setup(tree, args);
    c.call(args);
  }
  EXPECT_EQ(testing_support::open_handles(), handles_before) << c.routine;
  // The routine allocates: otherwise this test would show nothing.
  EXPECT_GT(failures_injected, 0) << c.routine;
}

INSTANTIATE_TEST_SUITE_P(Routines, OutOfMemory, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OomCase>& info) {
                           return std::string(info.param.routine);
                         });

}  // namespace
