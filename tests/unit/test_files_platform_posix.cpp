// The platform layer's file-system calls on Linux: drive letters, names,
// the Win32 error codes, the search and the no-replace rename.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/filesystem.h"
#include "platform/handles.h"
#include "platform/process.h"
#include "platform/posix/no_replace.h"
#include "test_files_fixture.h"

using namespace files_test;

namespace {

// A Linux name as the layer's calls take it.
plat::posix::NativePath native(const std::string& name) {
  std::uint32_t error = 0;
  std::optional<plat::posix::NativePath> path = plat::posix::to_native(name.c_str(), &error);
  if (!path) throw std::runtime_error("no native form for " + name);
  return *path;
}

std::string full(const char* name) {
  char buf[1024];
  std::uint32_t n = plat::GetFullPathNameA(name, sizeof buf, buf, nullptr);
  return n == 0 ? "<failed>" : std::string(buf, n);
}

}  // namespace

TEST(PlatformNames, DrivesBackslashesAndDots) {
  TempTree t;
  CleanDrives drives;
  drives.map('D', t.dir("d") + "/");
  t.dir("d/x/y");
  t.dir("here");
  InDirectory in(t.path("here"));
  struct Case {
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {"D:\\x\\y", t.path("d/x/y")},
      {"d:/x/./y/../y/", t.path("d/x/y/")},
      {"D:\\..\\..\\x", t.path("d/x")},     // ".." stops at the drive's root
      {"D:\\", t.path("d/")},
      {"D:", t.path("d")},                  // never visited: its root
      {"D:x", t.path("d/x")},
      {"C:\\tmp\\..\\etc", "/etc"},         // C is the root
      {"sub\\file.txt   ", t.path("here/sub/file.txt")},
      {"..\\here\\.", t.path("here")},
      {"/a//b/", "/a/b/"},
      {"Q:\\x", "<failed>"},                // no such drive
      {"", "<failed>"},
  };
  for (const Case& c : cases) EXPECT_EQ(full(c.name), c.expected) << c.name;

  // A drive's remembered directory, and the current directory on it.
  char remembered[] = "=D:";
  plat::SetEnvironmentVariableA(remembered, t.path("d/x").c_str());
  EXPECT_EQ(full("D:y"), t.path("d/x/y"));
  ASSERT_TRUE(plat::SetCurrentDirectoryA("D:\\x\\y"));
  EXPECT_EQ(full("D:"), t.path("d/x/y"));
  EXPECT_EQ(full("D:.."), t.path("d/x"));
}

TEST(PlatformNames, BuffersThatAreTooSmallGetTheSizeNeeded) {
  TempTree t;
  InDirectory in(t.root());
  char small[4] = {'#', '#', '#', '#'};
  std::uint32_t need = plat::GetCurrentDirectoryA(sizeof small, small);
  EXPECT_EQ(need, t.root().size() + 1);
  EXPECT_EQ(small[0], '#');
  EXPECT_EQ(plat::GetFullPathNameA("abc", 0, nullptr, nullptr), t.path("abc").size() + 1);

  plat::set_errno(0);
  char buf[8];
  EXPECT_EQ(plat::_getcwd(buf, sizeof buf), nullptr);
  EXPECT_EQ(plat::get_errno(), 34);
  char* text = plat::_getcwd(nullptr, static_cast<int>(t.root().size() + 1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), t.root());
  std::free(text);
}

TEST(PlatformErrors, Win32CodesAsWindowsSetsThem) {
  TempTree t;
  t.file("full/f.txt");
  t.file("ro.txt");
  t.read_only("ro.txt");
  InDirectory in(t.root());
  struct Call {
    const char* what;
    bool (*call)();
    std::uint32_t error;
  };
  const Call calls[] = {
      {"mkdir existing", [] { return plat::CreateDirectoryA("full", nullptr); }, 183},
      {"mkdir no parent", [] { return plat::CreateDirectoryA("none\\x", nullptr); }, 3},
      {"rmdir not empty", [] { return plat::RemoveDirectoryA("full"); }, 145},
      {"rmdir missing", [] { return plat::RemoveDirectoryA("none"); }, 2},
      {"rmdir a file", [] { return plat::RemoveDirectoryA("ro.txt"); }, 267},
      {"delete read-only", [] { return plat::DeleteFileA("ro.txt"); }, 5},
      {"delete a directory", [] { return plat::DeleteFileA("full"); }, 5},
      {"delete missing", [] { return plat::DeleteFileA("none.txt"); }, 2},
      {"delete in missing dir", [] { return plat::DeleteFileA("none\\x.txt"); }, 3},
      {"cd missing", [] { return plat::SetCurrentDirectoryA("none"); }, 2},
      {"cd no drive", [] { return plat::SetCurrentDirectoryA("Q:\\"); }, 3},
      {"attributes missing", [] { return plat::SetFileAttributesA("none.txt", 1); }, 2},
      {"move onto existing", [] { return plat::MoveFileA("ro.txt", "full\\f.txt"); }, 183},
      {"move missing", [] { return plat::MoveFileA("none.txt", "x.txt"); }, 2},
  };
  for (const Call& c : calls) {
    plat::SetLastError(0);
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(plat::GetLastError(), c.error) << c.what;
  }
  EXPECT_TRUE(t.exists("ro.txt"));
}

TEST(PlatformSearch, FindFileAndItsEndAndTimes) {
  TempTree t;
  std::string p = t.file("one.txt", "abc");
  InDirectory in(t.root());
  plat::WIN32_FIND_DATAA d;
  plat::SetLastError(0);
  EXPECT_EQ(plat::FindFirstFileA("*.none", &d), plat::INVALID_HANDLE_VALUE);
  EXPECT_EQ(plat::GetLastError(), 2u);
  EXPECT_EQ(plat::FindFirstFileA("none\\*", &d), plat::INVALID_HANDLE_VALUE);
  EXPECT_EQ(plat::GetLastError(), 3u);

  plat::_utimbuf times{1000000000, 1100000000};
  ASSERT_EQ(plat::_utime("one.txt", &times), 0);
  plat::HANDLE h = plat::FindFirstFileA("ONE.*", &d);
  ASSERT_NE(h, plat::INVALID_HANDLE_VALUE);
  EXPECT_STREQ(d.cFileName, "one.txt");
  EXPECT_EQ(d.nFileSizeLow, 3u);
  std::uint64_t write = (std::uint64_t{d.ftLastWriteTime.dwHighDateTime} << 32) | d.ftLastWriteTime.dwLowDateTime;
  EXPECT_EQ(write, (1100000000ull + 11644473600ull) * 10000000ull);
  EXPECT_FALSE(plat::FindNextFileA(h, &d));
  EXPECT_EQ(plat::GetLastError(), 18u);
  EXPECT_TRUE(plat::FindClose(h));

  plat::_finddata_t f;
  std::intptr_t crt = plat::_findfirst("one.txt", &f);
  ASSERT_GE(crt, 0);
  EXPECT_EQ(f.time_access, 1000000000);
  EXPECT_EQ(f.time_write, 1100000000);
  EXPECT_EQ(plat::_findnext(crt, &f), -1);
  EXPECT_EQ(plat::get_errno(), 2);
  EXPECT_EQ(plat::_findclose(crt), 0);
  EXPECT_EQ(plat::_findclose(crt), -1);  // closed already
  EXPECT_EQ(plat::_findfirst("*.none", &f), -1);
  EXPECT_EQ(plat::get_errno(), 2);
}

namespace {

// Runs the tasks on threads of their own, released at once, and waits for
// them all.
void run_together(const std::vector<std::function<void()>>& tasks) {
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (const auto& task : tasks)
    threads.emplace_back([&go, &task] {
      while (!go.load()) std::this_thread::yield();
      task();
    });
  go = true;
  for (std::thread& th : threads) th.join();
}

// Files stem0.ext to stem<n-1>.ext in the tree; the pattern that finds them.
std::string files_to_find(const TempTree& t, const std::string& stem, const std::string& ext, int n) {
  for (int i = 0; i < n; ++i) t.file(stem + std::to_string(i) + ext, "x");
  return t.path(stem + "*" + ext);
}

// A new C run-time search, its first entry taken (-1 when none).
std::intptr_t first_found(const std::string& pattern) {
  plat::_finddata_t first;
  return plat::_findfirst(pattern.c_str(), &first);
}

}  // namespace

// A C run-time search that one thread steps through while another closes
// its handle (a caller's mistake): the close waits for the step in progress
// or comes first, and the stepping thread then gets EINVAL, never an entry
// read from a freed list. Run many times over, so that closes fall before,
// during and after steps; under the sanitizers a list freed under its user
// shows as an error.
TEST(PlatformSearch, ACloseOnAnotherThreadNeverFreesASearchInUse) {
  TempTree t;
  constexpr int kFiles = 40;
  const std::string pattern = files_to_find(t, "f", ".txt", kFiles);
  for (int round = 0; round < 200; ++round) {
    const std::intptr_t h = first_found(pattern);
    ASSERT_GE(h, 1);
    int steps = 0, last_errno = 0, closed = 1;
    bool names_whole = true;
    run_together({[&] {
                    plat::_finddata_t f;
                    while (plat::_findnext(h, &f) == 0) {
                      ++steps;
                      std::string name = f.name;
                      names_whole = names_whole && name.size() > 5 && name[0] == 'f' &&
                                    name.substr(name.size() - 4) == ".txt";
                    }
                    last_errno = plat::get_errno();
                  },
                  [&] { closed = plat::_findclose(h); }});
    EXPECT_EQ(closed, 0) << round;
    EXPECT_TRUE(names_whole) << round;
    EXPECT_LT(steps, kFiles) << round;  // the first entry came with _findfirst
    // The end of the list (ENOENT) when it was reached before the close, the
    // closed handle (EINVAL) otherwise.
    if (steps == kFiles - 1)
      EXPECT_TRUE(last_errno == plat::kENOENT || last_errno == plat::kEINVAL) << last_errno;
    else
      EXPECT_EQ(last_errno, plat::kEINVAL) << round;
    plat::_finddata_t f;
    EXPECT_EQ(plat::_findnext(h, &f), -1);
    EXPECT_EQ(plat::get_errno(), plat::kEINVAL);
    EXPECT_EQ(plat::_findclose(h), -1);
  }
}

// Two closes of one handle at once: one closes it, the other is told the
// handle is not open. Searches on other handles, stepped by their own
// threads at the same time, each see their whole list.
TEST(PlatformSearch, OneOfTwoClosesWinsAndOtherSearchesGoOn) {
  TempTree t;
  constexpr int kFiles = 25;
  const std::string pattern = files_to_find(t, "g", ".dat", kFiles);
  constexpr int kOthers = 3;
  for (int round = 0; round < 100; ++round) {
    const std::intptr_t shared = first_found(pattern);
    std::intptr_t others[kOthers];
    for (std::intptr_t& o : others) o = first_found(pattern);
    ASSERT_GE(shared, 1);
    for (std::intptr_t o : others) ASSERT_GE(o, 1);
    int results[2] = {1, 1};
    int counts[kOthers] = {};
    std::vector<std::function<void()>> tasks;
    for (int k = 0; k < 2; ++k) tasks.push_back([&, k] { results[k] = plat::_findclose(shared); });
    for (int k = 0; k < kOthers; ++k)
      tasks.push_back([&, k] {
        plat::_finddata_t mine;
        int n = 1;  // the first entry came with _findfirst
        while (plat::_findnext(others[k], &mine) == 0) ++n;
        counts[k] = n;
      });
    run_together(tasks);
    EXPECT_EQ(results[0] + results[1], -1) << round;  // one 0, one -1
    for (int k = 0; k < kOthers; ++k) {
      EXPECT_EQ(counts[k], kFiles) << round;
      EXPECT_EQ(plat::_findclose(others[k]), 0);
    }
  }
}

TEST(PlatformRename, NeverReplacesAndMovesDirectories) {
  TempTree t;
  t.file("a", "a");
  t.file("b", "b");
  t.file("dir/inside", "i");
  InDirectory in(t.root());
  EXPECT_EQ(plat::rename("a", "b"), -1);
  EXPECT_EQ(plat::get_errno(), 17);
  EXPECT_EQ(plat::rename("dir", "b"), -1);
  EXPECT_EQ(plat::get_errno(), 17);
  EXPECT_TRUE(plat::MoveFileA("dir", "moved"));
  EXPECT_TRUE(t.exists("moved/inside"));
  EXPECT_EQ(plat::rename("a", "moved\\a2"), 0);
  EXPECT_TRUE(t.exists("moved/a2"));
}

TEST(PlatformSearchPath, ListsAndSizes) {
  TempTree t;
  t.file("one/tool");
  t.file("two/tool.exe");
  InDirectory in(t.root());
  std::string list = t.path("one") + ";" + t.path("two");
  char buf[1024];
  std::uint32_t need = plat::SearchPathA(list.c_str(), "tool", nullptr, 0, nullptr, nullptr);
  EXPECT_EQ(need, t.path("one/tool").size() + 1);
  EXPECT_EQ(plat::SearchPathA(list.c_str(), "tool", nullptr, sizeof buf, buf, nullptr), need - 1);
  EXPECT_EQ(std::string(buf), t.path("one/tool"));
  // A default extension is added to a name without one.
  EXPECT_EQ(plat::SearchPathA(t.path("two").c_str(), "tool", ".exe", sizeof buf, buf, nullptr),
            t.path("two/tool.exe").size());
  // A name with a directory is looked up by itself.
  EXPECT_EQ(plat::SearchPathA(list.c_str(), "two\\tool.exe", nullptr, sizeof buf, buf, nullptr),
            t.path("two/tool.exe").size());
  // Directories are not files.
  plat::SetLastError(0);
  EXPECT_EQ(plat::SearchPathA(t.root().c_str(), "one", nullptr, sizeof buf, buf, nullptr), 0u);
  EXPECT_EQ(plat::GetLastError(), 2u);
}

TEST(PlatformRename, FallbackWithoutTheKernelsNoReplaceNeverReplacesEither) {
  TempTree t;
  t.file("a", "a");
  t.file("b", "b");
  t.file("dir/inside", "i");
  t.file("full/x", "x");
  struct Case {
    const char* from;
    const char* to;
    int result;
  };
  const Case cases[] = {
      {"a", "b", EEXIST},
      {"dir", "b", EEXIST},
      {"dir", "full", EEXIST},
      {"missing", "c", ENOENT},
      {"a", "c", 0},
      {"dir", "moved", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::posix::link_or_placeholder_rename(native(t.path(c.from)), native(t.path(c.to))), c.result)
        << c.from;
  EXPECT_EQ(contents_of(t.path("b")), "b");
  EXPECT_EQ(contents_of(t.path("c")), "a");
  EXPECT_EQ(contents_of(t.path("full/x")), "x");
  EXPECT_EQ(contents_of(t.path("moved/inside")), "i");
  EXPECT_FALSE(t.exists("a"));
  EXPECT_FALSE(t.exists("dir"));
}

// DeleteFileA of the entry a search has just given takes the status the
// search read for it; anything that may have changed it since (a later
// step, closing the search, SetFileAttributesA) makes DeleteFileA read it
// again. A link is deleted itself, whatever it points to.
TEST(PlatformSearch, DeletingAFoundEntryGoesByItsStatusAsItIsThen) {
  enum class Between { nothing, close_then_chmod, set_attributes, next_step_then_chmod };
  struct Case {
    const char* what;
    Between between;
    bool deleted;
  };
  const Case cases[] = {
      {"file", Between::nothing, true},
      {"read-only file", Between::nothing, false},
      {"directory", Between::nothing, false},
      {"link to a read-only file", Between::nothing, true},
      {"file", Between::close_then_chmod, false},
      {"file", Between::set_attributes, false},
      {"file", Between::next_step_then_chmod, false},
  };
  for (const Case& c : cases) {
    TempTree t;
    std::string kind = c.what;
    std::string target = t.path("a.dat");
    if (kind == "directory") {
      t.dir("a.dat");
    } else if (kind == "link to a read-only file") {
      t.file("other/ro.txt");
      t.read_only("other/ro.txt");
      ASSERT_EQ(::symlink(t.path("other/ro.txt").c_str(), target.c_str()), 0);
    } else {
      t.file("a.dat");
      if (kind == "read-only file") t.read_only("a.dat");
    }
    t.file("b.dat");
    std::string pattern = t.path("a.dat");
    if (c.between == Between::next_step_then_chmod) pattern = t.path("*.dat");
    plat::WIN32_FIND_DATAA d;
    plat::HANDLE h = plat::FindFirstFileA(pattern.c_str(), &d);
    ASSERT_NE(h, plat::INVALID_HANDLE_VALUE) << c.what;
    if (c.between == Between::next_step_then_chmod && std::string(d.cFileName) != "a.dat") {
      // a.dat came second: take it, then step past it to b.dat's end.
      ASSERT_TRUE(plat::FindNextFileA(h, &d));
      ASSERT_STREQ(d.cFileName, "a.dat");
      EXPECT_FALSE(plat::FindNextFileA(h, &d));
    } else if (c.between == Between::next_step_then_chmod) {
      ASSERT_TRUE(plat::FindNextFileA(h, &d));
    }
    if (c.between == Between::close_then_chmod) EXPECT_TRUE(plat::FindClose(h));
    if (c.between == Between::close_then_chmod || c.between == Between::next_step_then_chmod)
      ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    if (c.between == Between::set_attributes)
      ASSERT_TRUE(plat::SetFileAttributesA(target.c_str(), plat::kAttrReadOnly));
    plat::SetLastError(0);
    EXPECT_EQ(plat::DeleteFileA(target.c_str()), c.deleted) << c.what;
    if (!c.deleted) EXPECT_EQ(plat::GetLastError(), 5u) << c.what;
    struct stat st;
    EXPECT_EQ(::lstat(target.c_str(), &st) != 0, c.deleted) << c.what;
    if (kind == "link to a read-only file") EXPECT_TRUE(t.exists("other/ro.txt"));
    if (c.between != Between::close_then_chmod) EXPECT_TRUE(plat::FindClose(h));
  }
}

// Every call of the layer that takes a name takes a drive-letter name in
// either case, with backslashes, and acts on the file in the drive's
// directory. The current directory lies outside every drive, so that a
// call that took the name as it stands would find nothing.
TEST(PlatformNames, EveryCallTakingANameTranslatesDrives) {
  TempTree t;
  CleanDrives drives;
  drives.map('C', t.dir("c"));
  drives.map('D', t.dir("d"));
  t.file("c/tmp/data.txt", "abc");
  for (const char* name : {"d/data.txt", "d/del1.txt", "d/del2.txt", "d/mv1.txt", "d/mv2.txt", "d/ro.txt"})
    t.file(name, "abc");
  t.dir("d/dir");
  t.dir("d/empty");
  t.dir("d/bin");
  t.dir("elsewhere");
  // A program on drive D: the shell under another name.
  ASSERT_EQ(::symlink("/bin/sh", t.path("d/bin/seven").c_str()), 0);
  const std::string elsewhere = t.path("elsewhere");
  InDirectory in(elsewhere);

  auto exit_code_of = [](const char* application, const char* command_line) -> std::int64_t {
    plat::ProcessInformation child;
    if (!plat::CreateProcessA(application, command_line, false, &child)) return -1;
    std::uint32_t code = 0;
    bool ended = plat::WaitForSingleObject(child.process, plat::kInfinite) == plat::kWaitObject0 &&
                 plat::GetExitCodeProcess(child.process, &code);
    plat::CloseHandle(child.process);
    return ended ? code : -1;
  };
  auto searched = [](const char* path, const char* file) {
    char buf[1024];
    std::uint32_t n = plat::SearchPathA(path, file, nullptr, sizeof buf, buf, nullptr);
    return n == 0 || n >= sizeof buf ? std::string("<failed>") : std::string(buf, n);
  };
  auto changed_to = [&](bool changed) {
    std::string now = current_directory();
    fs::current_path(elsewhere);
    return changed ? now : std::string("<failed>");
  };
  auto mode_of = [&](const char* rel) {
    testing_support::FileStatus st;
    return testing_support::file_status(t.path(rel), &st) ? st.mode & 0777 : -1;
  };

  struct Case {
    const char* what;
    std::function<bool()> call;  // true when the call and its effect are right
  };
  const Case cases[] = {
      {"_stat of a file", [] {
         plat::stat_buffer st{};
         return plat::_stat("c:\\tmp\\data.txt", &st) == 0 && st.size == 3;
       }},
      {"_stat of a folder", [] {
         plat::stat_buffer st{};
         return plat::_stat("C:\\tmp", &st) == 0 && (st.mode & plat::kS_IFMT) == plat::kS_IFDIR;
       }},
      {"_access", [] { return plat::_access("d:\\data.txt", 4) == 0; }},
      {"_chdir", [&] { return changed_to(plat::_chdir("D:\\dir") == 0) == t.path("d/dir"); }},
      {"SetCurrentDirectoryA", [&] { return changed_to(plat::SetCurrentDirectoryA("d:\\dir")) == t.path("d/dir"); }},
      {"GetFullPathNameA", [&] { return full("D:\\dir\\..\\data.txt") == t.path("d/data.txt"); }},
      {"GetDriveTypeA", [] { return plat::GetDriveTypeA("d:\\") == plat::kDriveFixed; }},
      {"GetDiskFreeSpaceA", [] {
         std::uint32_t per_cluster = 0, sector = 0, free_clusters = 0, total = 0;
         return plat::GetDiskFreeSpaceA("D:\\", &per_cluster, &sector, &free_clusters, &total) && total > 0;
       }},
      {"GetLogicalDrives", [] { return (plat::GetLogicalDrives() & (1u << ('D' - 'A'))) != 0; }},
      {"CreateDirectoryA", [&] { return plat::CreateDirectoryA("d:\\made", nullptr) && t.exists("d/made"); }},
      {"RemoveDirectoryA", [&] { return plat::RemoveDirectoryA("D:\\empty") && !t.exists("d/empty"); }},
      {"DeleteFileA", [&] { return plat::DeleteFileA("D:\\del1.txt") && !t.exists("d/del1.txt"); }},
      {"_unlink", [&] { return plat::_unlink("d:\\del2.txt") == 0 && !t.exists("d/del2.txt"); }},
      {"MoveFileA", [&] { return plat::MoveFileA("D:\\mv1.txt", "d:\\dir\\mv1.txt") && t.exists("d/dir/mv1.txt"); }},
      {"rename", [&] { return plat::rename("d:\\mv2.txt", "D:\\dir\\mv2.txt") == 0 && t.exists("d/dir/mv2.txt"); }},
      {"SetFileAttributesA", [&] {
         return plat::SetFileAttributesA("D:\\ro.txt", plat::kAttrReadOnly) && (mode_of("d/ro.txt") & 0222) == 0;
       }},
      {"_utime", [&] {
         plat::_utimbuf times{1000000000, 1100000000};
         testing_support::FileStatus st;
         return plat::_utime("D:\\data.txt", &times) == 0 && testing_support::file_status(t.path("d/data.txt"), &st) &&
                st.mtime == 1100000000;
       }},
      {"SearchPathA, a drive in the list", [&] { return searched("D:\\bin", "seven") == t.path("d/bin/seven"); }},
      {"SearchPathA, a drive in the name", [&] { return searched(nullptr, "d:\\bin\\seven") == t.path("d/bin/seven"); }},
      {"FindFirstFileA", [] {
         plat::WIN32_FIND_DATAA d;
         plat::HANDLE h = plat::FindFirstFileA("D:\\dat*.txt", &d);
         if (h == plat::INVALID_HANDLE_VALUE) return false;
         bool found = std::string(d.cFileName) == "data.txt";
         return plat::FindClose(h) && found;
       }},
      {"_findfirst", [] {
         plat::_finddata_t f;
         std::intptr_t h = plat::_findfirst("d:\\dat*.txt", &f);
         if (h == -1) return false;
         bool found = std::string(f.name) == "data.txt";
         return plat::_findclose(h) == 0 && found;
       }},
      {"CreateProcessA, the program named", [&] { return exit_code_of("D:\\bin\\seven", "seven -c \"exit 7\"") == 7; }},
      {"CreateProcessA, the interpreter", [&] { return exit_code_of("d:\\bin\\seven", "/c exit 7") == 7; }},
      {"CreateProcessA, the command line's program",
       [&] { return exit_code_of(nullptr, "D:\\bin\\seven -c \"exit 7\"") == 7; }},
      {"_spawnlp", [] {
         return plat::_spawnlp(plat::_P_WAIT, "d:\\bin\\seven", "seven", "-c", "\"exit 7\"",
                               static_cast<const char*>(nullptr)) == 7;
       }},
      {"STAT as ACCESS finds it", [] {
         const char name[] = "c:\\tmp\\data.txt";
         std::int32_t statb[13] = {};
         return ACCESS(name, " ", sizeof name - 1, 1) == 0 && STAT(name, statb, sizeof name - 1) == 0 && statb[7] == 3;
       }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.call()) << c.what;
  EXPECT_EQ(current_directory(), elsewhere);
}
