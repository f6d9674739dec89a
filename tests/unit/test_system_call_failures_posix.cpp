// A system call that fails inside a routine: the routine reports the
// failure as its reference page says (its failure result, errno), or, for a
// call that a signal interrupted, makes the call again and does its work.
// Either way it leaves no descriptor open, no memory (the suite runs under
// AddressSanitizer's leak check) and nothing half done: what it changes is
// changed completely or not at all.
//
// Each kind of call in the Linux layer's table (plat::posix::sys()) is made
// to fail in turn: its first call with each error the system can give for
// it, then its second, and so on until the routine makes no such call. The
// run prints what each routine gave for each call and error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "dravport.h"
#include "platform/error_map.h"
#include "platform/errors.h"
#include "platform/posix/native.h"
#include "platform/posix/system_calls.h"
#include "support/system.h"
#include "support/system_call_swap.h"
#include "test_files_fixture.h"

namespace {

using files_test::TempTree;
using plat::posix::SystemCalls;
namespace fs = std::filesystem;

// ---- a call that fails on demand ------------------------------------------------
// Only in the process that armed it: a child that a routine starts copies
// the countdown and must not fail in its place.
struct Fault {
  long countdown = 0;  // 0: off; n: the n-th call of the kind from now fails
  int error = 0;
  bool fired = false;
  pid_t armed_in = 0;
  // The n-th call and every later one fail: a disk that has died, a file
  // system gone read-only. (Never with EINTR, ERANGE or EAGAIN, which a
  // caller rightly answers by calling again.)
  bool from_then_on = false;
};
Fault fault;

bool fail_this_one() {
  if (fault.fired && fault.from_then_on && ::getpid() == fault.armed_in) return true;
  if (fault.countdown > 0 && ::getpid() == fault.armed_in && --fault.countdown == 0) {
    fault.fired = true;
    return true;
  }
  return false;
}

// A call that releases what it is given (close, closedir) releases it
// even when it reports a failure, as Linux's close does: the failing one is
// made, and its answer replaced.
template <auto Entry, bool kReleases>
struct Faulty;
template <class R, class... P, R (*SystemCalls::*Entry)(P...), bool kReleases>
struct Faulty<Entry, kReleases> {
  // The entry it replaced, which the calls it does not fail go to: the
  // system's call, or a case's own stand-in (a file system without some
  // call).
  static inline R (*next)(P...) = nullptr;
  static R call(P... args) {
    if (fail_this_one()) {
      if constexpr (kReleases) next(args...);
      errno = fault.error;
      if constexpr (std::is_pointer_v<R>) {
        return nullptr;
      } else {
        return static_cast<R>(-1);
      }
    }
    return next(args...);
  }
};

// A kind of call and the errors to try it with.
struct Kind {
  const char* name;
  std::vector<int> errors;
  std::function<std::shared_ptr<void>()> replace;  // in force while the result lives
};

template <auto Entry, bool kReleases = false>
Kind kind(const char* name, std::vector<int> errors) {
  return {name, std::move(errors), [] {
            using Call = std::remove_reference_t<decltype(plat::posix::sys().*Entry)>;
            Faulty<Entry, kReleases>::next = plat::posix::sys().*Entry;
            return std::shared_ptr<void>(std::make_shared<testing_support::SystemCallSwap<Call>>(
                plat::posix::sys().*Entry, &Faulty<Entry, kReleases>::call));
          }};
}

// What each call can say, as its manual page lists it, left out only what
// a routine cannot meet for the names this test gives (ENOENT, ENAMETOOLONG,
// EFAULT: what the layer's own checks stand for).
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      kind<&SystemCalls::open>("open", {EACCES, EMFILE, ENFILE, ENOMEM, EINTR}),
      kind<&SystemCalls::openat>("openat", {EACCES, EMFILE, ENOMEM, EINTR}),
      kind<&SystemCalls::read>("read", {EIO, EINTR}),
      kind<&SystemCalls::write>("write", {EIO, ENOSPC, EINTR}),
      kind<&SystemCalls::lseek>("lseek", {EIO}),
      kind<&SystemCalls::fsync>("fsync", {EIO, ENOSPC, EINTR}),
      kind<&SystemCalls::close, true>("close", {EIO, EINTR}),
      kind<&SystemCalls::fcntl>("fcntl", {EMFILE}),
      kind<&SystemCalls::stat>("stat", {EACCES, EIO, ENOMEM, EINTR}),
      kind<&SystemCalls::lstat>("lstat", {EACCES, EIO, ENOMEM, EINTR}),
      kind<&SystemCalls::fstat>("fstat", {EIO, ENOMEM}),
      kind<&SystemCalls::fstatat>("fstatat", {EACCES, EIO, ENOMEM, EINTR}),
      kind<&SystemCalls::statx>("statx", {EACCES, EIO, ENOMEM, EINTR}),
      kind<&SystemCalls::statvfs>("statvfs", {EACCES, EIO, ENOMEM, EINTR}),
      kind<&SystemCalls::access>("access", {EACCES, EIO, EROFS, ENOMEM, EINTR}),
      kind<&SystemCalls::opendir>("opendir", {EACCES, EMFILE, ENFILE, ENOMEM, EINTR}),
      kind<&SystemCalls::readdir>("readdir", {EIO}),
      kind<&SystemCalls::closedir, true>("closedir", {EIO}),
      kind<&SystemCalls::unlink>("unlink", {EACCES, EBUSY, EIO, EPERM, EROFS, ENOMEM, EINTR}),
      kind<&SystemCalls::link>("link", {EACCES, EIO, EMLINK, ENOSPC, EPERM, EROFS, EINTR}),
      kind<&SystemCalls::rename>("rename", {EACCES, EBUSY, EIO, ENOSPC, EROFS, EXDEV, EINTR}),
      // EINVAL: a file system without the no-replace rename.
      kind<&SystemCalls::renameat2>("renameat2", {EACCES, EIO, ENOSPC, EROFS, EXDEV, EINVAL, EINTR}),
      kind<&SystemCalls::mkdir>("mkdir", {EACCES, EIO, EMLINK, ENOSPC, EROFS, ENOMEM, EINTR}),
      kind<&SystemCalls::rmdir>("rmdir", {EACCES, EBUSY, EIO, EROFS, EINTR}),
      kind<&SystemCalls::chdir>("chdir", {EACCES, EIO, ENOMEM, EINTR}),
      kind<&SystemCalls::getcwd>("getcwd", {EACCES, ENOMEM, ERANGE, EINTR}),
      kind<&SystemCalls::realpath>("realpath", {EACCES, EIO, ENOMEM}),
      kind<&SystemCalls::readlink>("readlink", {EACCES, EIO}),
      kind<&SystemCalls::utimensat>("utimensat", {EACCES, EIO, EPERM, EROFS, EINTR}),
      kind<&SystemCalls::chmod>("chmod", {EIO, EPERM, EROFS, EINTR}),
      kind<&SystemCalls::socketpair>("socketpair", {EMFILE, ENFILE, ENOMEM}),
      kind<&SystemCalls::fork>("fork", {EAGAIN, ENOMEM}),
      kind<&SystemCalls::poll>("poll", {ENOMEM, EINTR}),
      kind<&SystemCalls::recvmsg>("recvmsg", {ENOMEM, EINTR}),
      // Not ECHILD: it says the child is gone (reaped by a wait of the
      // program's own), and the layer rightly stops waiting for it.
      kind<&SystemCalls::waitid>("waitid", {EINTR}),
      kind<&SystemCalls::waitpid>("waitpid", {EINTR}),
      kind<&SystemCalls::send>("send", {ENOBUFS, EINTR}),
      kind<&SystemCalls::pidfd_open>("pidfd_open", {EMFILE, ENOMEM}),
      kind<&SystemCalls::pidfd_send_signal>("pidfd_send_signal", {EPERM, ESRCH}),
      kind<&SystemCalls::kill>("kill", {EPERM}),
  };
  return all;
}

const char* error_name(int e) {
  switch (e) {
#define NAME(x) \
  case x:       \
    return #x;
    NAME(EACCES)
    NAME(EMFILE) NAME(ENFILE) NAME(ENOMEM) NAME(EINTR) NAME(EIO) NAME(ENOSPC) NAME(EBUSY) NAME(EPERM)
        NAME(EROFS) NAME(EMLINK) NAME(EXDEV) NAME(EINVAL) NAME(ERANGE) NAME(EAGAIN) NAME(ECHILD) NAME(ENOBUFS)
            NAME(ESRCH)
#undef NAME
  }
  return "?";
}

// ---- the routines ---------------------------------------------------------------

// A call's arguments and outputs, and what the state was before it.
struct Call {
  std::string a, b;
  std::string out = std::string(1024, '#');
  file_info info{};
  std::int32_t handle = FILE_FIRST;
  std::int32_t number = 0;
  std::int32_t status[12] = {};
  std::int32_t total = 0, avail = 0;
  testing_support::FileStatus before{};
  std::string cwd;
};

// The errno a routine leaves for a call that failed with the host's error
// native, through the layer's one map: as the C run-time's calls on a name
// set it, as the Win32 calls' last error gives it, or, for a directory
// search that could not start or go on, as the C run-time's searches give
// it (ENOENT, ENOMEM, else EINVAL).
int crt_errno(const char*, int native) { return plat::posix::crt_errno_for_name_call(native); }
int win32_errno(const char*, int native) {
  return plat::errno_for_win32_error(plat::posix::win32_error_from_native(native));
}
int search_errno(const char*, int native) {
  return plat::errno_for_search_error(plat::posix::win32_error_from_native(native));
}
// DELFILESQQ: a file it could not delete, or else the search.
int delete_errno(const char* call, int native) {
  return std::strcmp(call, "unlink") == 0 || std::strcmp(call, "lstat") == 0 ? win32_errno(call, native)
                                                                             : search_errno(call, native);
}
// GETFILEINFOQQ: a search that could not start says file not found
// (errno 2), whatever stopped it; its reference page promises no more.
int not_found(const char*, int) { return plat::kENOENT; }
// The process routines' Win32 codes: KILL's result, and the last error
// SYSTEM and SYSTEMQQ leave for a command that could not be started.
int win32_code(const char*, int native) {
  return static_cast<int>(plat::posix::win32_error_from_native(native));
}
// KILL: a process that has ended between its opening and its signal
// cannot be ended (5, access denied, as Windows says for it); the number
// of no process is the wrong argument (87).
int kill_code(const char* call, int native) {
  if (std::strcmp(call, "pidfd_send_signal") == 0 && native == ESRCH) return plat::kErrorAccessDenied;
  return win32_code(call, native);
}
using Reports = int (*)(const char* call, int native);

struct FailureCase {
  const char* routine;
  Reports reports;
  // Makes the state and the arguments the call expects, afresh before every run.
  std::function<void(const TempTree&, Call&)> setup;
  // Calls the routine, nothing else.
  std::function<std::int32_t(Call&)> call;
  // Whether the result says the routine did its work.
  std::function<bool(std::int32_t)> says_done;
  // Whether it did (checked when it says so), and puts the state back for
  // the next run where the work changed it.
  std::function<bool(const TempTree&, Call&, std::int32_t)> done;
  // Whether a failure left the state as it was (or as far as the result
  // says the routine went).
  std::function<bool(const TempTree&, Call&, std::int32_t)> as_before;
  // Whether the result agrees with errno, for a routine whose result is an
  // errno value (RENAME, UNLINK, ...); null: the result says only failure.
  bool (*result_fits)(std::int32_t result, int reported) = nullptr;
  // Where the routine reports the cause: errno (null), or elsewhere.
  int (*cause)(std::int32_t result) = nullptr;
  // What stands in for the system around each call, in force while the
  // result lives (null: the system as it is).
  std::shared_ptr<void> (*around)() = nullptr;
  // Whether a call is also made to fail from the n-th on (the process
  // routines' runs take long enough with one failing call).
  bool from_then_on_too = true;
};

// A file system without the kernel's no-replace rename (renameat2 says
// EINVAL), where a rename goes the long way: a file by a link and an
// unlink, a directory by a placeholder directory and a rename.
int no_renameat2(int, const char*, int, const char*, unsigned) {
  errno = EINVAL;
  return -1;
}
std::shared_ptr<void> without_renameat2() {
  using Call = decltype(SystemCalls::renameat2);
  return std::make_shared<testing_support::SystemCallSwap<Call>>(plat::posix::sys().renameat2, no_renameat2);
}

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.routine; }

bool is_errno(std::int32_t r, int reported) { return r == reported; }
// ACCESS: refused (13) or not there (2); errno says why.
bool refused_or_missing(std::int32_t r, int reported) {
  return r == (reported == plat::kEACCES ? plat::kEACCES : plat::kENOENT);
}
// SETFILEACCESSQQ: every failure of the system's is errno 13 (refused).
int refused(const char*, int) { return plat::kEACCES; }

bool is_true(std::int32_t r) { return r == 1; }
bool is_zero(std::int32_t r) { return r == 0; }
bool nothing_changes(const TempTree&, Call&, std::int32_t) { return true; }

// The same file, unchanged in name, size, mode and times.
bool same_status(const std::string& path, const testing_support::FileStatus& before) {
  testing_support::FileStatus now;
  return testing_support::file_status(path, &now) && now.ino == before.ino && now.mode == before.mode &&
         now.size == before.size && now.mtime == before.mtime;
}

void remember(const std::string& path, Call& c) { testing_support::file_status(path, &c.before); }

// RENAMEFILEQQ and RENAME: a file to move, and where it is after the call.
void file_to_move(const TempTree& t, Call& c) {
  fs::remove(t.path("renamed.txt"));
  c.a = t.file("original.txt", "contents");
  c.b = t.path("renamed.txt");
  remember(c.a, c);
}
bool file_moved(const TempTree&, Call& c, std::int32_t) {
  return !fs::exists(c.a) && same_status(c.b, c.before);
}
bool file_in_place(const TempTree&, Call& c, std::int32_t) {
  return same_status(c.a, c.before) && !fs::exists(c.b);
}
// The same of a directory with a file in it.
void directory_to_move(const TempTree& t, Call& c) {
  fs::remove_all(t.path("moved_dir"));
  c.a = t.dir("dir_to_move");
  t.file("dir_to_move/inside.txt", "x");
  c.b = t.path("moved_dir");
}
bool directory_moved(const TempTree&, Call& c, std::int32_t) {
  return !fs::exists(c.a) && fs::exists(c.b + "/inside.txt");
}
bool directory_in_place(const TempTree&, Call& c, std::int32_t) {
  return fs::exists(c.a + "/inside.txt") && !fs::exists(c.b);
}

// CHANGEDIRQQ and CHDIR. Done, it is in the directory (and goes back, so
// that every run starts where the first began); not done, it must still be
// where it began.
void directory_to_go_to(const TempTree& t, Call& c) {
  c.a = t.dir("gone_to");
  c.cwd = fs::current_path().string();
}
bool went_there(const TempTree&, Call& c, std::int32_t) {
  bool there = fs::current_path() == fs::path(c.a);
  fs::current_path(c.cwd);
  plat::SetEnvironmentVariableA("=C:", nullptr);
  return there;
}
bool stayed(const TempTree&, Call& c, std::int32_t) { return fs::current_path() == fs::path(c.cwd); }

const FailureCase kCases[] = {
    {"RENAMEFILEQQ", win32_errno, file_to_move,
     [](Call& c) { return RENAMEFILEQQ(c.a.data(), c.b.data(), c.a.size(), c.b.size()); }, is_true,
     file_moved, file_in_place},
    {"RENAMEFILEQQ_directory", win32_errno, directory_to_move,
     [](Call& c) { return RENAMEFILEQQ(c.a.data(), c.b.data(), c.a.size(), c.b.size()); }, is_true,
     directory_moved, directory_in_place},
    // One failing call at a time only: where every unlink is refused, the
    // new link cannot go again either, and the failed rename leaves the
    // file under both names (docs/robustness.md).
    {"RENAMEFILEQQ_by_link", win32_errno, file_to_move,
     [](Call& c) { return RENAMEFILEQQ(c.a.data(), c.b.data(), c.a.size(), c.b.size()); }, is_true,
     file_moved, file_in_place, nullptr, nullptr, without_renameat2, false},
    {"RENAMEFILEQQ_by_placeholder", win32_errno, directory_to_move,
     [](Call& c) { return RENAMEFILEQQ(c.a.data(), c.b.data(), c.a.size(), c.b.size()); }, is_true,
     directory_moved, directory_in_place, nullptr, nullptr, without_renameat2},
    {"RENAME", crt_errno, file_to_move,
     [](Call& c) { return RENAME(c.a.data(), c.b.data(), c.a.size(), c.b.size()); }, is_zero, file_moved,
     file_in_place, is_errno},
    // The result counts the files deleted: those and only those are gone.
    {"DELFILESQQ", delete_errno,
     [](const TempTree& t, Call& c) {
       for (const char* n : {"one.dat", "two.dat", "three.dat"}) t.file(n, "x");
       c.a = t.path("*.dat");
     },
     [](Call& c) { return DELFILESQQ(c.a.data(), c.a.size()); }, [](std::int32_t r) { return r == 3; },
     [](const TempTree& t, Call&, std::int32_t) {
       return !t.exists("one.dat") && !t.exists("two.dat") && !t.exists("three.dat");
     },
     [](const TempTree& t, Call&, std::int32_t r) {
       int left = t.exists("one.dat") + t.exists("two.dat") + t.exists("three.dat");
       return r >= 0 && left == 3 - r;
     }},
    {"UNLINK", crt_errno,
     [](const TempTree& t, Call& c) {
       c.a = t.file("to_delete.txt", "x");
       remember(c.a, c);
     },
     [](Call& c) { return UNLINK(c.a.data(), c.a.size()); }, is_zero,
     [](const TempTree&, Call& c, std::int32_t) { return !fs::exists(c.a); },
     [](const TempTree&, Call& c, std::int32_t) { return same_status(c.a, c.before); }, is_errno},
    {"MAKEDIRQQ", win32_errno,
     [](const TempTree& t, Call& c) {
       c.a = t.path("new_directory");
       fs::remove(c.a);
     },
     [](Call& c) { return MAKEDIRQQ(c.a.data(), c.a.size()); }, is_true,
     [](const TempTree&, Call& c, std::int32_t) { return fs::is_directory(c.a); },
     [](const TempTree&, Call& c, std::int32_t) { return !fs::exists(c.a); }},
    {"DELDIRQQ", win32_errno, [](const TempTree& t, Call& c) { c.a = t.dir("empty_directory"); },
     [](Call& c) { return DELDIRQQ(c.a.data(), c.a.size()); }, is_true,
     [](const TempTree&, Call& c, std::int32_t) { return !fs::exists(c.a); },
     [](const TempTree&, Call& c, std::int32_t) { return fs::is_directory(c.a); }},
    {"SETFILEACCESSQQ", refused,
     [](const TempTree& t, Call& c) {
       c.a = t.file("protected.txt", "x");
       fs::permissions(c.a, fs::perms::owner_read | fs::perms::owner_write);
       remember(c.a, c);
       c.number = FILE_READONLY;
     },
     [](Call& c) { return SETFILEACCESSQQ(c.a.data(), &c.number, c.a.size()); }, is_true,
     [](const TempTree&, Call& c, std::int32_t) {
       testing_support::FileStatus now;
       return testing_support::file_status(c.a, &now) && (now.mode & 0222) == 0;
     },
     [](const TempTree&, Call& c, std::int32_t) { return same_status(c.a, c.before); }},
    {"SETFILETIMEQQ", crt_errno,
     [](const TempTree& t, Call& c) {
       c.a = t.file("touched.txt", "x");
       fs::last_write_time(c.a, fs::file_time_type::clock::now() - std::chrono::hours(1000));
       remember(c.a, c);
       c.number = 86400;
     },
     [](Call& c) { return SETFILETIMEQQ(c.a.data(), &c.number, c.a.size()); }, is_true,
     [](const TempTree&, Call& c, std::int32_t) {
       testing_support::FileStatus now;
       return testing_support::file_status(c.a, &now) && now.mtime == 86400;
     },
     [](const TempTree&, Call& c, std::int32_t) { return same_status(c.a, c.before); }},
    {"CHANGEDIRQQ", win32_errno, directory_to_go_to,
     [](Call& c) { return CHANGEDIRQQ(c.a.data(), c.a.size()); }, is_true, went_there, stayed},
    {"CHDIR", crt_errno, directory_to_go_to, [](Call& c) { return CHDIR(c.a.data(), c.a.size()); }, is_zero,
     went_there, stayed},
    {"GETCWD", crt_errno, [](const TempTree&, Call& c) { c.cwd = fs::current_path().string(); },
     [](Call& c) { return GETCWD(c.out.data(), c.out.size()); }, is_zero,
     [](const TempTree&, Call& c, std::int32_t) { return c.out.rfind(c.cwd + " ", 0) == 0; }, nothing_changes,
     is_errno},
    // Every file that matches is found, or the search fails: a listing
    // that reading cut short is no answer.
    {"GETFILEINFOQQ", not_found,
     [](const TempTree& t, Call& c) {
       for (const char* n : {"one.dat", "two.dat", "three.dat"}) t.file(n, "x");
       c.a = t.path("*.dat");
       c.handle = FILE_FIRST;
     },
     // The result: the handle the first call gave, FILE_ERROR when the
     // search could not start; the names found are kept in c.b.
     [](Call& c) {
       std::int32_t first = FILE_ERROR;
       // To the end, which gives the search back (with the call in force).
       while (GETFILEINFOQQ(c.a.data(), &c.info, &c.handle, c.a.size()) >= 0 && c.handle > 0) {
         if (first == FILE_ERROR) first = c.handle;
         c.b += std::string(c.info.name, std::strcspn(c.info.name, " ")) + "|";
       }
       return first == FILE_ERROR ? c.handle : first;
     },
     [](std::int32_t r) { return r > 0; },
     [](const TempTree&, Call& c, std::int32_t) {
       return c.b.size() == std::string("one.dat|two.dat|three.dat|").size() &&
              c.b.find("one.dat|") != c.b.npos && c.b.find("two.dat|") != c.b.npos &&
              c.b.find("three.dat|") != c.b.npos;
     },
     nothing_changes},
    {"FULLPATHQQ", win32_errno, [](const TempTree&, Call& c) { c.a = "relative_name.txt"; },
     [](Call& c) { return FULLPATHQQ(c.a.data(), c.out.data(), c.a.size(), c.out.size()); },
     [](std::int32_t r) { return r > 0; },
     [](const TempTree&, Call& c, std::int32_t r) {
       return c.out.substr(0, static_cast<std::size_t>(r)) ==
              (fs::current_path() / "relative_name.txt").string();
     },
     nothing_changes},
    {"GETDRIVESIZEQQ", win32_errno, [](const TempTree&, Call& c) { c.a = " "; },
     [](Call& c) { return GETDRIVESIZEQQ(c.a.data(), &c.total, &c.avail, c.a.size()); }, is_true,
     [](const TempTree&, Call& c, std::int32_t) { return c.total != 0; }, nothing_changes},
    {"STAT", crt_errno, [](const TempTree& t, Call& c) { c.a = t.file("status.txt", "12345"); },
     [](Call& c) { return STAT(c.a.data(), c.status, c.a.size()); }, is_zero,
     [](const TempTree&, Call& c, std::int32_t) { return c.status[7] == 5; }, nothing_changes, is_errno},
    {"ACCESS", crt_errno,
     [](const TempTree& t, Call& c) {
       c.a = t.file("readable.txt", "x");
       c.b = "rw";
     },
     [](Call& c) { return ACCESS(c.a.data(), c.b.data(), c.a.size(), c.b.size()); }, is_zero,
     [](const TempTree&, Call&, std::int32_t) { return true; }, nothing_changes, refused_or_missing},
};

// The process routines. A command that its routine could not follow to its
// end runs on by itself; the test's check of what is left open waits for it.
int last_error(std::int32_t) { return static_cast<int>(plat::GetLastError()); }
int the_result(std::int32_t r) { return r; }
void command(const TempTree&, Call& c) { c.a = "true"; }
bool nothing_to_check(const TempTree&, Call&, std::int32_t) { return true; }

const FailureCase kProcessCases[] = {
    {"SYSTEM", win32_code, command, [](Call& c) { return SYSTEM(c.a.data(), c.a.size()); }, is_zero,
     nothing_to_check, nothing_changes, nullptr, last_error, nullptr, false},
    {"SYSTEMQQ", win32_code, command, [](Call& c) { return SYSTEMQQ(c.a.data(), c.a.size()); }, is_true,
     nothing_to_check, nothing_changes, nullptr, last_error, nullptr, false},
    {"RUNQQ", crt_errno,
     [](const TempTree&, Call& c) {
       c.a = "true";
       c.b = "";
     },
     [](Call& c) { return RUNQQ(c.a.data(), c.b.data(), c.a.size(), c.b.size()); }, is_zero, nothing_to_check,
     nothing_changes, nullptr, nullptr, nullptr, false},
    // A process of the test's own: ended, or still running (and then ended
    // by the test, so that the next run has one of its own).
    {"KILL", kill_code, [](const TempTree&, Call& c) { c.number = testing_support::start_idle_process(); },
     [](Call& c) {
       std::int32_t nine = 9;
       return KILL(&c.number, &nine);
     },
     is_zero,
     [](const TempTree&, Call& c, std::int32_t) { return testing_support::wait_ended_by_kill(c.number); },
     [](const TempTree&, Call& c, std::int32_t) {
       bool running = testing_support::process_running(c.number);
       ::kill(c.number, SIGKILL);
       testing_support::wait_ended_by_kill(c.number);
       return running;
     },
     nullptr, the_result, nullptr, false},
};

// What each routine gave, by call and error, for the table the run prints.
struct Outcome {
  std::string call, error;
  std::vector<std::string> results;  // in the order of n
};

std::string describe(const FailureCase& c, std::int32_t result, bool said_done) {
  if (said_done) return "done";
  char text[64];
  if (c.cause == last_error)
    std::snprintf(text, sizeof text, "%d, last error %u", result, plat::GetLastError());
  else if (c.cause == the_result)
    std::snprintf(text, sizeof text, "%d", result);
  else
    std::snprintf(text, sizeof text, "%d, errno %d", result, plat::get_errno());
  return text;
}

// The process's children, ended or not (a zombie is one too), from every
// thread's list: a routine that starts a process must leave none behind.
int children() {
  int n = 0;
  std::error_code ec;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", ec)) {
    std::ifstream list(task.path() / "children");
    for (pid_t pid; list >> pid;) ++n;
  }
  return n;
}

class SystemCallFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SystemCallFailure, EachCallFailingInTurnIsReportedOrMadeAgain) {
  const FailureCase& c = GetParam();
  TempTree tree;
  files_test::InDirectory in(tree.root());
  const fs::path start = fs::current_path();
  const int handles_before = testing_support::open_handles();
  const int children_before = children();
  std::vector<Outcome> table;
  int failures_injected = 0;
  constexpr long kMostCalls = 200;
  for (const Kind& k : kinds()) {
    for (int error : k.errors) {
      Outcome row{k.name, error_name(error), {}};
      for (bool from_then_on : {false, true}) {
        if (from_then_on && (!c.from_then_on_too || error == EINTR || error == ERANGE || error == EAGAIN))
          continue;
        const std::string which = from_then_on ? " on" : "";
        for (long n = 1; n <= kMostCalls; ++n) {
          Call args;
          c.setup(tree, args);
          plat::set_errno(0);
          plat::SetLastError(0);
          fault = Fault{n, error, false, ::getpid(), from_then_on};
          std::int32_t result;
          {
            std::shared_ptr<void> stand_in = c.around != nullptr ? c.around() : nullptr;
            std::shared_ptr<void> replaced = k.replace();
            result = c.call(args);
          }
          fault.countdown = 0;
          if (!fault.fired) {
            // Every call granted from the n-th on: the routine does its work.
            EXPECT_TRUE(c.says_done(result) && c.done(tree, args, result))
                << c.routine << " failed with its " << k.name << " calls granted";
            break;
          }
          ++failures_injected;
          SCOPED_TRACE(std::string(c.routine) + ", " + k.name + " #" + std::to_string(n) + which +
                       " failing with " + error_name(error));
          const bool said_done = c.says_done(result);
          const int reported = c.cause != nullptr ? c.cause(result) : plat::get_errno();
          row.results.push_back("#" + std::to_string(n) + which + ": " + describe(c, result, said_done));
          if (said_done) {
            EXPECT_TRUE(c.done(tree, args, result)) << "said done and is not";
          } else {
            // EINTR is never a routine's answer: the layer makes the call again.
            EXPECT_NE(error, EINTR) << "an interrupted call was not made again";
            EXPECT_TRUE(c.as_before(tree, args, result)) << "left half done";
            EXPECT_EQ(reported, c.reports(k.name, error));
            if (c.result_fits != nullptr) EXPECT_TRUE(c.result_fits(result, reported)) << "result " << result;
          }
          EXPECT_EQ(fs::current_path(), start);
        }
      }
      if (!row.results.empty()) table.push_back(std::move(row));
    }
  }
  // Nothing left open, no child left, by a run that failed half way. A
  // command whose routine failed after it started runs on by itself; its
  // waiter is reaped by the next start once it has ended, which a further
  // call with every system call granted gives it.
  for (int tries = 0;
       tries < 250 && (testing_support::open_handles() != handles_before || children() != children_before);
       ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Call args;
    c.setup(tree, args);
    std::shared_ptr<void> stand_in = c.around != nullptr ? c.around() : nullptr;
    c.done(tree, args, c.call(args));
  }
  EXPECT_EQ(testing_support::open_handles(), handles_before) << c.routine;
  EXPECT_EQ(children(), children_before) << c.routine;
  // The routine makes system calls: otherwise this test would show nothing.
  EXPECT_GT(failures_injected, 0) << c.routine;
  // The table of what each call's failure gave.
  for (const Outcome& o : table) {
    std::string results;
    for (const std::string& r : o.results) results += (results.empty() ? "" : "; ") + r;
    std::printf("%-22s %-18s %-7s %s\n", c.routine, o.call.c_str(), o.error.c_str(), results.c_str());
  }
  std::fflush(stdout);
}

std::string case_name(const ::testing::TestParamInfo<FailureCase>& info) { return info.param.routine; }

INSTANTIATE_TEST_SUITE_P(Files, SystemCallFailure, ::testing::ValuesIn(kCases), case_name);
INSTANTIATE_TEST_SUITE_P(Processes, SystemCallFailure, ::testing::ValuesIn(kProcessCases), case_name);

}  // namespace
