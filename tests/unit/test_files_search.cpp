// File search, information and bulk deletion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "dravport.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "support/child.h"
#include "test_files_fixture.h"

using namespace files_test;

namespace {

std::string name_of(const file_info& f) {
  std::string n(f.name, sizeof f.name);
  return n.substr(0, n.find_last_not_of(' ') + 1);
}

// Every entry a pattern finds, by name, with its record.
std::map<std::string, file_info> list(const std::string& pattern) {
  std::map<std::string, file_info> found;
  std::int32_t handle = FILE_FIRST;
  for (int guard = 0; guard < 1000; ++guard) {
    file_info f;
    std::int32_t attributes = GETFILEINFOQQ(pattern.data(), &f, &handle, pattern.size());
    if (handle < 0) break;
    EXPECT_EQ(attributes, f.attributes);
    found[name_of(f)] = f;
  }
  return found;
}

std::set<std::string> names(const std::string& pattern) {
  std::set<std::string> out;
  for (auto& [n, f] : list(pattern)) out.insert(n);
  return out;
}

std::int32_t delfiles(const std::string& pattern) { return DELFILESQQ(pattern.data(), pattern.size()); }

}  // namespace

TEST(Getfileinfoqq, WindowsWildcardRules) {
  TempTree t;
  for (const char* f : {"a.dat", "B.DAT", "noext", "a", "a.b.c", "ab.txt"}) t.file(f);
  InDirectory in(t.root());
  using S = std::set<std::string>;
  struct Case {
    std::string pattern;
    S expected;
  };
  const Case cases[] = {
      {"*.dat", S{"a.dat", "B.DAT"}},  // case ignored both ways
      {"*.DAT", S{"a.dat", "B.DAT"}},
      {"*.*", S{".", "..", "a.dat", "B.DAT", "noext", "a", "a.b.c", "ab.txt"}},
      {"*", S{".", "..", "a.dat", "B.DAT", "noext", "a", "a.b.c", "ab.txt"}},
      {"*.", S{"noext", "a"}},         // names without an extension
      {"a.*", S{"a.dat", "a", "a.b.c"}},
      {"?.dat", S{"a.dat", "B.DAT"}},
      {"??.txt", S{"ab.txt"}},
      {"A.B.C", S{"a.b.c"}},
      {"*.c", S{"a.b.c"}},
      {"*.dat" + std::string(50, ' '), S{"a.dat", "B.DAT"}},  // trailing blanks are not part of the name
      {t.path("*.txt"), S{"ab.txt"}},
  };
  for (const Case& c : cases) {
    if (c.pattern == "*." && testing_support::under_wine()) {
      // Wine reads a final dot as no extension test at all: every name.
      EXPECT_EQ(names(c.pattern), names("*")) << "Wine: " << c.pattern;
      continue;
    }
    EXPECT_EQ(names(c.pattern), c.expected) << c.pattern;
  }
}

TEST(Getfileinfoqq, StepsHandlesAndTheEndOfTheList) {
  TempTree t;
  t.file("one.dat", "12345");
  t.file("two.dat", "1");
  InDirectory in(t.root());
  std::string pattern = "*.dat";
  std::int32_t handle = FILE_FIRST;
  file_info first, second;
  GETFILEINFOQQ(pattern.data(), &first, &handle, pattern.size());
  EXPECT_GE(handle, 0);
  GETFILEINFOQQ(pattern.data(), &second, &handle, pattern.size());
  EXPECT_GE(handle, 0);
  EXPECT_EQ((std::set<std::string>{name_of(first), name_of(second)}),
            (std::set<std::string>{"one.dat", "two.dat"}));
  EXPECT_EQ(name_of(first) == "one.dat" ? first.size : second.size, 5);

  // The third call ends the list and leaves the record alone.
  file_info third = second;
  plat::SetLastError(0);
  EXPECT_EQ(GETFILEINFOQQ(pattern.data(), &third, &handle, pattern.size()), 0);
  EXPECT_EQ(handle, FILE_LAST);
  EXPECT_EQ(plat::GetLastError(), 2u);
  EXPECT_EQ(std::memcmp(&third, &second, sizeof third), 0);
  // And stays ended.
  EXPECT_EQ(GETFILEINFOQQ(pattern.data(), &third, &handle, pattern.size()), 0);
  EXPECT_EQ(handle, FILE_LAST);

  // Nothing matches: -3 at once.
  std::string none = "*.none";
  handle = FILE_FIRST;
  plat::SetLastError(0);
  EXPECT_EQ(GETFILEINFOQQ(none.data(), &third, &handle, none.size()), 0);
  EXPECT_EQ(handle, FILE_ERROR);
  EXPECT_EQ(GETLASTERROR(), 2);
  std::string nodir = "no such dir/*";
  handle = FILE_FIRST;
  GETFILEINFOQQ(nodir.data(), &third, &handle, nodir.size());
  EXPECT_EQ(handle, FILE_ERROR);

  // A value that is no search ends at once.
  handle = 12345;
  EXPECT_EQ(GETFILEINFOQQ(pattern.data(), &third, &handle, pattern.size()), 0);
  EXPECT_EQ(handle, FILE_LAST);
}

TEST(Getfileinfoqq, SixtyFourBitHandle) {
  TempTree t;
  t.file("x.dat");
  InDirectory in(t.root());
  std::string pattern = "*.dat";
  std::int64_t handle = FILE_FIRST;
  file_info f;
  GETFILEINFOQQI8(pattern.data(), &f, &handle, pattern.size());
  EXPECT_GE(handle, 0);
  EXPECT_EQ(name_of(f), "x.dat");
  GETFILEINFOQQI8(pattern.data(), &f, &handle, pattern.size());
  EXPECT_EQ(handle, FILE_LAST);
}

TEST(Getfileinfoqq, AttributesNamesAndTimes) {
  TempTree t;
  t.file("plain");
  t.file("ro");
  t.file(".hidden");
  t.dir("sub");
  std::string long_name(255, 'n');
  t.file(long_name);
  InDirectory in(t.root());
  // The times set while the file can still be written (Windows opens it for
  // writing to set them).
  std::int32_t stamp = 1000000000;
  std::string ro = "ro";
  ASSERT_EQ(SETFILETIMEQQ(ro.data(), &stamp, ro.size()), 1);
  // The attributes set whole (Windows gives a new file the archive
  // attribute; on Linux a name beginning with a dot is what hides a file).
  using Attributes = std::pair<std::string, std::int32_t>;
  for (auto [name, attributes] : {Attributes{"plain", FILE_NORMAL}, {"ro", FILE_READONLY}, {".hidden", FILE_HIDDEN}})
    ASSERT_EQ(SETFILEACCESSQQ(name.data(), &attributes, name.size()), 1) << name;

  // Every ordinary file carries the archive attribute on Linux, and Wine
  // keeps it on every ordinary file: it cannot be taken off there.
  auto found = list("*");
  ASSERT_EQ(found.size(), 7u);
  EXPECT_EQ(found["plain"].attributes, FILE_ARCHIVE | FILE_NORMAL);
  EXPECT_EQ(found["ro"].attributes, FILE_ARCHIVE | FILE_READONLY);
  EXPECT_EQ(found[".hidden"].attributes, FILE_ARCHIVE | FILE_HIDDEN);
  EXPECT_EQ(found["sub"].attributes, FILE_DIR);
  EXPECT_EQ(found["."].attributes, FILE_DIR);
  EXPECT_EQ(found["ro"].write_time, stamp);
  EXPECT_EQ(found["ro"].access_time, stamp);
  EXPECT_NE(found["ro"].create_time, 0);
  // A name of exactly 255 characters fills the field without a blank.
  ASSERT_EQ(found.count(long_name), 1u);
  EXPECT_EQ(std::string(found[long_name].name, 255), long_name);
  EXPECT_EQ(std::string(found["plain"].name, 255), padded("plain", 255));
}

TEST(Getfileinfoqq, EndedSearchesGiveTheirHandlesBack) {
  TwoDataFiles here;
  int before = testing_support::open_handles();
  ASSERT_GT(before, 0);
  for (int i = 0; i < 2000; ++i) list("*.dat");
  EXPECT_LE(testing_support::open_handles(), before + 1);
}

TEST(Getfileinfoqq, ASearchGoesOnAfterTheCurrentDirectoryChanges) {
  TwoDataFiles here;
  here.tree.dir("elsewhere");
  file_info f;
  std::int32_t handle = FILE_FIRST;
  std::set<std::string> seen;
  GETFILEINFOQQ("*.dat", &f, &handle, 5);
  seen.insert(name_of(f));
  ASSERT_EQ(CHDIR("elsewhere", 9), 0);
  GETFILEINFOQQ("*.dat", &f, &handle, 5);
  EXPECT_GE(handle, 0);
  seen.insert(name_of(f));
  EXPECT_EQ(seen, (std::set<std::string>{"a.dat", "b.dat"}));
}

TEST(Findfileqq, SearchPathsAndResults) {
  TempTree t;
  t.file("one/other.txt");
  t.file("two/target.txt");
  t.file("here/local.txt");
  InDirectory in(t.path("here"));
  // The standard order ends with PATH: keep it to the fixture.
  std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  testing_support::set_env("PATH", t.path("one"));
  std::string target = "target.txt  ";
  auto find = [&](const char* var, std::size_t buflen, std::string* out) {
    std::string buf(buflen, '#');
    std::size_t var_len = var ? std::strlen(var) : 0;
    std::int32_t r = FINDFILEQQ(target.data(), var, buf.data(), target.size(), var_len, buf.size());
    *out = buf;
    return r;
  };
  std::string out;
  std::string want = t.path("two/target.txt");
  for (std::string value :
       {t.path("one") + ";" + t.path("two"), t.path("one") + ";;" + t.path("here/../two") + ";"}) {
    testing_support::set_env("DRAVPORT_T_PATH", value);
    EXPECT_EQ(find("DRAVPORT_T_PATH", 300, &out), static_cast<std::int32_t>(want.size())) << value;
    EXPECT_EQ(out, padded(want, 300)) << value;
    EXPECT_EQ(plat::get_errno(), 0);
  }
  // Too short for the path: its length, blank, errno 34.
  EXPECT_EQ(find("DRAVPORT_T_PATH", 5, &out), static_cast<std::int32_t>(want.size()));
  EXPECT_EQ(out, "     ");
  EXPECT_EQ(plat::get_errno(), 34);

  // An empty variable: 0 and errno 4. (Set through the system: the C
  // run-time of Windows removes a variable it is asked to set empty.)
  ASSERT_TRUE(plat::SetEnvironmentVariableA("DRAVPORT_T_PATH", ""));
  EXPECT_EQ(find("DRAVPORT_T_PATH", 300, &out), 0);
  EXPECT_EQ(plat::get_errno(), 4);

  // A variable that is not set, or none at all: the standard order, which
  // takes in the current directory.
  testing_support::unset_env("DRAVPORT_T_PATH");
  target = "local.txt";
  for (const char* var : {"DRAVPORT_T_PATH", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(find(var, 300, &out), static_cast<std::int32_t>(t.path("here/local.txt").size()));
    EXPECT_EQ(out, padded(t.path("here/local.txt"), 300));
  }
  target = "other.txt";  // found along PATH
  EXPECT_EQ(find(nullptr, 300, &out), static_cast<std::int32_t>(t.path("one/other.txt").size()));
  target = "missing.txt";
  EXPECT_EQ(find(nullptr, 300, &out), 0);
  EXPECT_EQ(plat::get_errno(), 2);
  EXPECT_EQ(out, std::string(300, ' '));
  testing_support::set_env("PATH", saved_path);
}

TEST(Delfilesqq, DeletesOnlyOrdinaryFiles) {
  TempTree t;
  t.file("work/a.tmp");
  t.file("work/b.TMP");
  t.file("work/keep.txt");
  t.file("work/ro.tmp");
  t.read_only("work/ro.tmp");
  t.file("work/.hidden.tmp");
  std::string hidden = t.path("work/.hidden.tmp");
  std::int32_t hidden_attribute = FILE_HIDDEN;  // Linux's files whose names begin with a dot are hidden already
  ASSERT_EQ(SETFILEACCESSQQ(hidden.data(), &hidden_attribute, hidden.size()), 1);
  t.dir("work/sub.tmp");
  t.dir("elsewhere");
  InDirectory in(t.path("elsewhere"));

  EXPECT_EQ(delfiles(t.path("work") + "\\*.tmp   "), 2);
  EXPECT_EQ(plat::get_errno(), 2);  // the normal end of the list
  EXPECT_EQ(current_directory(), t.path("elsewhere"));
  for (const char* kept : {"work/keep.txt", "work/ro.tmp", "work/.hidden.tmp", "work/sub.tmp"})
    EXPECT_TRUE(t.exists(kept)) << kept;
  for (const char* gone : {"work/a.tmp", "work/b.TMP"}) EXPECT_FALSE(t.exists(gone)) << gone;
}

TEST(Delfilesqq, RestoresTheCurrentDirectoryOnEveryPath) {
  TempTree t;
  t.file("work/a.tmp");
  t.dir("elsewhere");
  InDirectory in(t.path("elsewhere"));
  struct Case {
    std::string pattern;
    std::int32_t count;
    int err;
  };
  const Case cases[] = {
      {t.path("work/*.none"), 0, 2},     // nothing matches
      {t.path("missing/*.tmp"), 0, 2},   // no such directory
      {"q:\\*.tmp", 0, 2},               // no such drive
      {"../work/a.tmp", 1, 2},           // relative to the current directory
      {"", 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(delfiles(c.pattern), c.count) << c.pattern;
    EXPECT_EQ(plat::get_errno(), c.err) << c.pattern;
    EXPECT_EQ(current_directory(), t.path("elsewhere")) << c.pattern;
  }
  EXPECT_EQ(DELFILESQQ(nullptr, 4), 0);
  EXPECT_EQ(plat::get_errno(), 22);
}
