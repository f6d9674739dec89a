// Resource soak: every routine that allocates (or opens a descriptor, or
// starts a process) is called many times over, and the heap in use, the
// open descriptors and the process's children must come back where they
// were. The suite runs a short soak; scripts/soak.sh runs the long one by
// setting DRAVPORT_SOAK_CALLS (a million calls of each routine, a tenth of
// that for the directory searches and the commands run).
#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "dravport.h"
#include "support/arrays.h"
#include "support/processes.h"

namespace {

long calls_per_routine() {
  const char* v = std::getenv("DRAVPORT_SOAK_CALLS");
  long n = v ? std::atol(v) : 0;
  return n > 0 ? n : 2000;
}

std::size_t heap_in_use() { return mallinfo2().uordblks; }

int open_descriptors() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/fd");
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') ++n;
  ::closedir(d);
  return n - 1;  // the directory's own
}

// Children that are still running (commands started and not waited for)
// are given time to end before they are counted.
int children_after_settling() {
  for (int i = 0; i < 100; ++i) {
    if (testing_support::child_processes(false) == 0) return 0;
    ::usleep(20000);
  }
  return testing_support::child_processes(false);
}

struct Routine {
  const char* name;
  int divisor;  // calls = calls_per_routine() / divisor
  std::function<void()> call;
  // A search its caller abandons stays open until the process ends (there
  // is no call that could close it): it keeps its list of names, but no
  // descriptor.
  bool keeps_memory = false;
};

// A scratch directory with a few files, current while the soak runs.
class Scratch {
 public:
  Scratch() {
    char tmpl[] = "/tmp/dravport-soak-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    for (const char* f : {"a.txt", "b.txt", "c.dat"}) std::ofstream(f) << "x";
    std::filesystem::create_directory("sub");
  }
  ~Scratch() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::filesystem::path old_;
};

// Standard output goes to /dev/null while PERROR and the like run.
class Quiet {
 public:
  Quiet() : saved_(::dup(1)) {
    std::fflush(stdout);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
  }

 private:
  int saved_;
};

const std::vector<Routine>& routines() {
  static const std::vector<Routine> table = {
      // files and directories
      {"ACCESS", 1, [] { ACCESS("a.txt", "rw", 5, 2); }},
      {"STAT", 1, [] { int32_t s[12]; STAT("a.txt  ", s, 7); }},
      {"SPLITPATHQQ", 1,
       [] {
         char d[4], p[64], n[16], e[8];
         SPLITPATHQQ("c:\\dir\\sub\\file.ext", d, p, n, e, 19, 4, 64, 16, 8);
       }},
      {"CHANGEDIRQQ", 1, [] { CHANGEDIRQQ(".  ", 3); }},
      {"MAKEDIRQQ and DELDIRQQ", 2,
       [] {
         MAKEDIRQQ("newdir", 6);
         DELDIRQQ("newdir", 6);
       }},
      {"GETDRIVEDIRQQ", 1, [] { char d[300]; d[0] = ' '; GETDRIVEDIRQQ(d, sizeof d); }},
      {"GETDRIVESIZEQQ", 1, [] { int32_t t, a; GETDRIVESIZEQQ(" ", &t, &a, 1); }},
      {"RENAME", 2,
       [] {
         RENAME("a.txt", "z.txt", 5, 5);
         RENAME("z.txt", "a.txt", 5, 5);
       }},
      {"RENAMEFILEQQ", 2,
       [] {
         RENAMEFILEQQ("b.txt", "y.txt", 5, 5);
         RENAMEFILEQQ("y.txt", "b.txt", 5, 5);
       }},
      {"UNLINK (missing file)", 1, [] { UNLINK("missing.txt", 11); }},
      {"SETFILEACCESSQQ", 1, [] { int32_t a = 32; SETFILEACCESSQQ("c.dat", &a, 5); }},
      {"SETFILETIMEQQ", 1, [] { int32_t t = 1000000000; SETFILETIMEQQ("c.dat", &t, 5); }},
      {"FINDFILEQQ", 1, [] { char out[300]; FINDFILEQQ("a.txt", "SOAK_DIRS", out, 5, 9, sizeof out); }},
      {"DELFILESQQ (nothing to delete)", 1, [] { DELFILESQQ("*.none", 6); }},
      {"GETFILEINFOQQ search", 10,
       [] {
         file_info info;
         int32_t handle = -1;
         while (GETFILEINFOQQ("*", &info, &handle, 1) != 0 || handle >= 0) {
         }
       }},
      {"GETFILEINFOQQ search left unfinished", 10,
       [] {
         file_info info;
         int32_t handle = -1;
         GETFILEINFOQQ("*.txt", &info, &handle, 5);  // one entry, then the caller stops
       },
       true},
      // environment and processes
      {"GETENV", 1, [] { char v[64]; GETENV("SOAK_VALUE", v, 10, sizeof v); }},
      {"GETENVQQ", 1, [] { char v[64]; GETENVQQ("soak_value", v, 10, sizeof v); }},
      {"SETENVQQ", 1, [] { SETENVQQ("SOAK_SET=one", 12); }},
      {"SCANENV", 1, [] { char n[32], v[64]; SCANENV("SOAK", n, v, 4, sizeof n, sizeof v); }},
      {"GETLOG", 1, [] { char n[64]; GETLOG(n, sizeof n); }},
      {"HOSTNM", 1, [] { char n[64]; HOSTNM(n, sizeof n); }},
      {"SYSTEMQQ", 10, [] { SYSTEMQQ("true", 4); }},
      {"SYSTEM", 10, [] { SYSTEM("true", 4); }},
      {"RUNQQ", 10, [] { RUNQQ("true", "", 4, 0); }},
      // floating point, errors, utilities
      {"IEEE_HANDLER", 1, [] { IEEE_HANDLER("get", "overflow", 0, 3, 8); }},
      {"IEEE_FLAGS", 1, [] { char out[20]; IEEE_FLAGS("get", "direction", "", out, 3, 9, 0, sizeof out); }},
      {"GERROR", 1, [] { char m[64]; GERROR(m, sizeof m); }},
      {"PERROR", 1, [] { PERROR("soak", 4); }},
      {"MALLOC and FREE", 1,
       [] {
         int32_t size = 100;
         intptr_t p = MALLOC(&size);
         FREE(&p);
       }},
      {"RINDEX", 1, [] { RINDEX("abcabcabc", "bca", 9, 3); }},
      // multibyte text and national language support
      {"MBLGE", 1, [] { MBLGE("abc", "abd", nullptr, 3, 3); }},
      {"MBCONVERTMBTOUNICODE", 1,
       [] {
         int16_t units[8];
         dravport_array a = testing_support::int16_array(units, 8);
         MBCONVERTMBTOUNICODE("hello", &a, nullptr, 5);
         char back[8];
         MBCONVERTUNICODETOMB(&a, back, nullptr, sizeof back);
       }},
      {"NLSFORMATNUMBER", 1, [] { char out[40]; int32_t f = 0; NLSFORMATNUMBER(out, "1234.5", &f, sizeof out, 6); }},
      {"NLSFORMATCURRENCY", 1,
       [] { char out[40]; int32_t f = 0; NLSFORMATCURRENCY(out, "-1234.5", &f, sizeof out, 7); }},
      {"NLSFORMATDATE", 1, [] { char out[40]; int32_t t = 86400, f = 1; NLSFORMATDATE(out, &t, &f, sizeof out); }},
      {"NLSFORMATTIME", 1, [] { char out[40]; int32_t t = 3600, f = 0; NLSFORMATTIME(out, &t, &f, sizeof out); }},
      {"NLSGETLOCALE", 1, [] { char l[64], c[64]; int32_t cp; NLSGETLOCALE(l, c, &cp, sizeof l, sizeof c); }},
      {"NLSSETLOCALE", 100, [] { NLSSETLOCALE("English", "United States", nullptr, 7, 13); }},
      {"NLSENUMCODEPAGES", 100,
       [] {
         dravport_array a{};
         NLSENUMCODEPAGES(&a);
         std::free(a.base);
       }},
      {"NLSENUMLOCALES", 100,
       [] {
         dravport_array a{};
         NLSENUMLOCALES(&a);
         std::free(a.base);
       }},
  };
  return table;
}

TEST(Soak, HeapDescriptorsAndChildrenStayFlat) {
  Scratch scratch;
  setenv("SOAK_VALUE", "some value", 1);
  setenv("SOAK_DIRS", scratch.dir().c_str(), 1);
  setenv("LANG", "C", 1);
  ::unsetenv("COMSPEC");
  _I_NLS_INITIALIZE();
  Quiet quiet;
  const long calls = calls_per_routine();
  for (const Routine& r : routines()) {
    long n = std::max(1L, calls / r.divisor);
    // Caches that fill on first use are filled before the measurement.
    for (long i = 0; i < std::min(n, 50L); ++i) r.call();
    children_after_settling();
    std::size_t heap = heap_in_use();
    int fds = open_descriptors();
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) r.call();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int kids = children_after_settling();
    long grown = static_cast<long>(heap_in_use()) - static_cast<long>(heap);
    // 16 KiB: well below what a leak of one small block per call would leave.
    if (!r.keeps_memory) EXPECT_LT(grown, 16 * 1024) << r.name << " after " << n << " calls";
    EXPECT_EQ(open_descriptors(), fds) << r.name;
    EXPECT_EQ(kids, 0) << r.name;
    std::fprintf(stderr, "soak: %-36s %9ld calls %8.2f s  heap %+ld bytes, descriptors %d -> %d, children %d\n",
                 r.name, n, seconds, grown, fds, open_descriptors(), kids);
  }
}

}  // namespace
