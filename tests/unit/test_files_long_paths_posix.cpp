// Names longer than the system takes whole (4,096 bytes on Linux), and a
// current directory deeper than that. The tree is made one relative step at
// a time from a descriptor, so that no name that long reaches the system
// while it is built; each case runs in a child process, so that a crash shows
// as a signal and a changed current directory does not outlive it.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "dravport.h"
#include "platform/error_map.h"
#include "platform/errors.h"
#include "support/child.h"
#include "support/system.h"

namespace {

using testing_support::run_in_child;

constexpr int kLevels = 24;             // 24 steps of 201 bytes: past 4,096
const std::string kStep(200, 'd');

// Removes everything below the directory open on fd, then closes it.
void remove_below(int fd) {
  for (int pass = 0; pass < 2; ++pass) {
    int again = ::dup(fd);
    DIR* d = ::fdopendir(again);
    if (d == nullptr) break;
    while (struct dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      if (::unlinkat(fd, e->d_name, 0) == 0) continue;
      int sub = ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) remove_below(sub);
      ::unlinkat(fd, e->d_name, AT_REMOVEDIR);
    }
    ::closedir(d);
  }
  ::close(fd);
}

// A temporary directory with kLevels directories of kStep below it; the
// deepest holds target.txt ("kept") and an empty directory.
class DeepTree {
 public:
  DeepTree() {
    std::string made = testing_support::make_temp_dir("dravport_long_");
    char real[PATH_MAX];
    base_ = ::realpath(made.c_str(), real) ? real : made;
    deep_ = base_;
    int fd = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int k = 0; k < kLevels && fd >= 0; ++k) {
      ::mkdirat(fd, kStep.c_str(), 0700);
      int next = ::openat(fd, kStep.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
      deep_ += "/" + kStep;
    }
    deep_fd_ = fd;
    int f = ::openat(deep_fd_, "target.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    written_ = f >= 0 && ::write(f, "kept", 4) == 4;
    if (f >= 0) ::close(f);
    ::mkdirat(deep_fd_, "emptydir", 0700);
  }
  ~DeepTree() {
    ::close(deep_fd_);
    remove_below(::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ::rmdir(base_.c_str());
  }
  DeepTree(const DeepTree&) = delete;
  DeepTree& operator=(const DeepTree&) = delete;

  bool made() const { return deep_fd_ >= 0 && written_ && has("emptydir") && deep_.size() > 4096; }
  const std::string& base() const { return base_; }
  // The deepest directory's absolute name, and a name in it.
  const std::string& deep() const { return deep_; }
  std::string in_deep(const std::string& name) const { return deep_ + "/" + name; }

  bool has(const char* name) const {
    struct stat st;
    return ::fstatat(deep_fd_, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  }
  // target.txt as it was made: there, writable, holding "kept", with its
  // modification time not set back to 1980.
  bool target_kept() const {
    struct stat st;
    if (::fstatat(deep_fd_, "target.txt", &st, 0) != 0 || (st.st_mode & 0200) == 0 ||
        st.st_mtime < 400000000)
      return false;
    int f = ::openat(deep_fd_, "target.txt", O_RDONLY | O_CLOEXEC);
    char text[8] = {};
    ssize_t n = f >= 0 ? ::read(f, text, sizeof text) : -1;
    if (f >= 0) ::close(f);
    return n == 4 && std::memcmp(text, "kept", 4) == 0;
  }
  // Nothing changed in the deepest directory.
  bool untouched() const {
    return target_kept() && has("emptydir") && !has("moved.txt") && !has("newdir");
  }

 private:
  std::string base_, deep_;
  int deep_fd_ = -1;
  bool written_ = false;
};

// What a child reports: the routine's result, errno after it, and whether
// the case's own check held.
std::string outcome(std::int64_t result, int error, bool held) {
  return std::to_string(result) + " errno " + std::to_string(error) + (held ? " held" : " broken");
}

// ---- FINDFILEQQ in a current directory deeper than the system's limit ------

struct DeepSearch {
  const char* label;
  const char* variable_value;  // the search path, or null: the default search
  const char* where;           // the directory below the current one that holds the file
};

void PrintTo(const DeepSearch& c, std::ostream* os) { *os << c.label; }

class FindInDeepDirectory : public ::testing::TestWithParam<DeepSearch> {};

TEST_P(FindInDeepDirectory, FindsTheFileThatIsThere) {
  const DeepSearch& c = GetParam();
  DeepTree tree;
  ASSERT_TRUE(tree.made());
  std::string holder = tree.deep() + (*c.where ? std::string("/") + c.where : "");
  auto r = run_in_child([&] {
    // Relative steps down: the deep name itself never reaches the system.
    if (::chdir(tree.base().c_str()) != 0) return;
    for (int k = 0; k < kLevels; ++k)
      if (::chdir(kStep.c_str()) != 0) return;
    if (*c.where && (::mkdir(c.where, 0700) != 0 && errno != EEXIST)) return;
    std::string file = std::string(*c.where ? c.where : ".") + "/wanted.bin";
    if (std::FILE* f = std::fopen(file.c_str(), "w")) std::fclose(f);
    std::string name = "wanted.bin", variable = "DRAVPORT_LONG_SEARCH", found(8192, '#');
    if (c.variable_value) ::setenv(variable.c_str(), c.variable_value, 1);
    std::int32_t n = c.variable_value
                         ? FINDFILEQQ(name.data(), variable.data(), found.data(), name.size(),
                                      variable.size(), found.size())
                         : FINDFILEQQ(name.data(), nullptr, found.data(), name.size(), 0, found.size());
    found.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::printf("%d %s", n, found.c_str());
  });
  std::string expected = holder + "/wanted.bin";
  EXPECT_EQ(r.out, std::to_string(expected.size()) + " " + expected);
}

const DeepSearch kDeepSearches[] = {
    {"CurrentDirectoryInTheList", ".", ""},
    {"RelativeEntryAfterOneWithoutIt", "elsewhere;sub", "sub"},
    {"DefaultSearch", nullptr, ""},
};

INSTANTIATE_TEST_SUITE_P(Entries, FindInDeepDirectory, ::testing::ValuesIn(kDeepSearches),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- every routine given an absolute name longer than the system takes -----

struct LongNameCase {
  const char* label;
  // Calls the routine on names in the deep tree; its result. May leave what
  // the check needs in *text.
  std::function<std::int64_t(const DeepTree&, std::string* text)> call;
  std::int64_t result;
  int error;  // errno after the call
  std::function<bool(const DeepTree&, const std::string& text)> check;
};

void PrintTo(const LongNameCase& c, std::ostream* os) { *os << c.label; }

bool untouched(const DeepTree& t, const std::string&) { return t.untouched(); }

// errno for a name too long, as the Win32-based routines report it.
const int kWin32TooLong = plat::errno_for_win32_error(plat::kErrorFilenameExcedRange);

const LongNameCase kLongNames[] = {
    {"FULLPATHQQ",
     [](const DeepTree& t, std::string* text) {
       std::string n = t.in_deep("target.txt");
       text->assign(8192, '#');
       std::int32_t r = FULLPATHQQ(n.data(), text->data(), n.size(), text->size());
       text->resize(r > 0 ? static_cast<std::size_t>(r) : 0);
       return r;
     },
     0, 0,  // the result is the length: checked with the text
     [](const DeepTree& t, const std::string& text) { return t.untouched() && text == t.in_deep("target.txt"); }},
    {"SPLITPATHQQ",
     [](const DeepTree& t, std::string* text) {
       std::string n = t.in_deep("target.txt"), drive(8, '#'), dir(8192, '#'), name(260, '#'), ext(260, '#');
       std::int32_t r = SPLITPATHQQ(n.data(), drive.data(), dir.data(), name.data(), ext.data(), n.size(),
                                    drive.size(), dir.size(), name.size(), ext.size());
       *text = std::to_string(r) + "|" + dir.substr(0, dir.find_last_not_of(' ') + 1) + "|" +
               name.substr(0, name.find(' ')) + "|" + ext.substr(0, ext.find(' '));
       return r;
     },
     0, 0,
     [](const DeepTree& t, const std::string& text) {
       std::string n = t.in_deep("target.txt");
       // The result is the length of the directory part.
       return text == std::to_string(t.deep().size() + 1) + "|" + t.deep() + "/|target|.txt";
     }},
    {"FINDFILEQQ_name",
     [](const DeepTree& t, std::string* text) {
       std::string n = t.in_deep("target.txt");
       text->assign(8192, '#');
       std::int32_t r = FINDFILEQQ(n.data(), nullptr, text->data(), n.size(), 0, text->size());
       text->resize(r > 0 ? static_cast<std::size_t>(r) : 0);
       return r;
     },
     0, 0,
     [](const DeepTree& t, const std::string& text) { return t.untouched() && text == t.in_deep("target.txt"); }},
    {"FINDFILEQQ_search_path",
     [](const DeepTree& t, std::string* text) {
       std::string n = "target.txt", v = "DRAVPORT_LONG_SEARCH";
       ::setenv(v.c_str(), ("/nonexistent;" + t.deep()).c_str(), 1);
       text->assign(8192, '#');
       std::int32_t r = FINDFILEQQ(n.data(), v.data(), text->data(), n.size(), v.size(), text->size());
       text->resize(r > 0 ? static_cast<std::size_t>(r) : 0);
       return r;
     },
     0, 0,
     [](const DeepTree& t, const std::string& text) { return t.untouched() && text == t.in_deep("target.txt"); }},
    {"GETFILEINFOQQ",
     [](const DeepTree& t, std::string* text) {
       std::string p = t.in_deep("*.txt");
       file_info info{};
       std::int32_t handle = FILE_FIRST;
       std::int32_t r = GETFILEINFOQQ(p.data(), &info, &handle, p.size());
       *text = std::to_string(handle);
       return r;
     },
     0, plat::kENOENT,
     [](const DeepTree& t, const std::string& text) { return t.untouched() && text == std::to_string(FILE_ERROR); }},
    {"DELFILESQQ",
     [](const DeepTree& t, std::string*) {
       std::string p = t.in_deep("*.txt");
       return DELFILESQQ(p.data(), p.size());
     },
     0, plat::kEINVAL, untouched},  // a search's failure other than not found
    {"MAKEDIRQQ",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("newdir");
       return MAKEDIRQQ(n.data(), n.size());
     },
     0, kWin32TooLong, untouched},
    {"DELDIRQQ",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("emptydir");
       return DELDIRQQ(n.data(), n.size());
     },
     0, kWin32TooLong, untouched},
    {"CHANGEDIRQQ",
     [](const DeepTree& t, std::string* text) {
       std::string n = t.in_deep("emptydir");
       std::int32_t r = CHANGEDIRQQ(n.data(), n.size());
       char here[64] = {};
       *text = ::getcwd(here, sizeof here) ? here : "?";
       return r;
     },
     0, kWin32TooLong,
     [](const DeepTree& t, const std::string& text) { return t.untouched() && text == "/"; }},
    {"CHDIR",
     [](const DeepTree& t, std::string* text) {
       std::string n = t.in_deep("emptydir");
       std::int32_t r = CHDIR(n.data(), n.size());
       char here[64] = {};
       *text = ::getcwd(here, sizeof here) ? here : "?";
       return r;
     },
     -1, plat::kENAMETOOLONG,
     [](const DeepTree& t, const std::string& text) { return t.untouched() && text == "/"; }},
    {"RENAMEFILEQQ",
     [](const DeepTree& t, std::string*) {
       std::string a = t.in_deep("target.txt"), b = t.in_deep("moved.txt");
       return RENAMEFILEQQ(a.data(), b.data(), a.size(), b.size());
     },
     0, kWin32TooLong, untouched},
    {"RENAME",
     [](const DeepTree& t, std::string*) {
       std::string a = t.in_deep("target.txt"), b = t.in_deep("moved.txt");
       return RENAME(a.data(), b.data(), a.size(), b.size());
     },
     plat::kENAMETOOLONG, plat::kENAMETOOLONG, untouched},
    {"UNLINK",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("target.txt");
       return UNLINK(n.data(), n.size());
     },
     plat::kENAMETOOLONG, plat::kENAMETOOLONG, untouched},
    {"STAT",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("target.txt");
       std::int32_t status[12] = {};
       return STAT(n.data(), status, n.size());
     },
     plat::kENAMETOOLONG, plat::kENAMETOOLONG, untouched},
    {"LSTAT",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("target.txt");
       std::int32_t status[12] = {};
       return LSTAT(n.data(), status, n.size());
     },
     -1, 0, untouched},  // looks at nothing, whatever the name
    {"ACCESS",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("target.txt"), mode = " ";
       return ACCESS(n.data(), mode.data(), n.size(), mode.size());
     },
     plat::kENOENT, plat::kENAMETOOLONG, untouched},  // the result is 13 or 2; errno says why
    {"SETFILEACCESSQQ",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("target.txt");
       const std::int32_t read_only = FILE_READONLY;
       return SETFILEACCESSQQ(n.data(), &read_only, n.size());
     },
     0, plat::kEACCES, untouched},  // every failure of the attribute change is 13
    {"SETFILETIMEQQ",
     [](const DeepTree& t, std::string*) {
       std::string n = t.in_deep("target.txt");
       const std::int32_t when = 0;
       return SETFILETIMEQQ(n.data(), &when, n.size());
     },
     0, plat::kENAMETOOLONG, untouched},
};

class LongAbsoluteName : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(LongAbsoluteName, FailsAsTheRoutineFailsOrActsOnThatVeryName) {
  const LongNameCase& c = GetParam();
  DeepTree tree;
  ASSERT_TRUE(tree.made());
  auto r = run_in_child([&] {
    if (::chdir("/") != 0) return;
    plat::set_errno(0);
    std::string text;
    std::int64_t result = c.call(tree, &text);
    std::int64_t shown = c.result == 0 && c.error == 0 ? 0 : result;  // a length is checked by the text
    int error = plat::get_errno();
    std::fputs(outcome(shown, error, c.check(tree, text)).c_str(), stdout);
  });
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.out, outcome(c.result, c.error, true));
}

INSTANTIATE_TEST_SUITE_P(Routines, LongAbsoluteName, ::testing::ValuesIn(kLongNames),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
