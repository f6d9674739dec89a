// Renaming, deleting and attributes of single files.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "dravport.h"
#include "platform/errors.h"
#include "test_files_fixture.h"

using namespace files_test;

namespace {

// Each string's size is passed as its own length argument, so the trailing blanks and tabs in the
// names below reach RENAME unchanged and the tests can check how it treats them.
std::int32_t rename_(const std::string& from, const std::string& to) {
  return RENAME(from.data(), to.data(), from.size(), to.size());
}
std::int32_t unlink_(const std::string& name) { return UNLINK(name.data(), name.size()); }
std::int32_t renamefile(const std::string& from, const std::string& to) {
  return RENAMEFILEQQ(from.data(), to.data(), from.size(), to.size());
}
std::int32_t setaccess(const std::string& name, std::int32_t access) {
  return SETFILEACCESSQQ(name.data(), &access, name.size());
}

// If the status cannot be read, a failed check naming the path is recorded, but the default record
// is still returned so the calling test goes on.
testing_support::FileStatus stat_of(const std::string& path) {
  testing_support::FileStatus st;
  EXPECT_TRUE(testing_support::file_status(path, &st)) << path;
  return st;
}

// Write permission for the owner; for no one.
bool writable(const std::string& path) { return (stat_of(path).mode & 0200) != 0; }
// Mask 0222 covers the write bits of owner, group and others, so read_only holds only when all
// three are clear, while writable tests the owner's bit alone.
bool read_only(const std::string& path) { return (stat_of(path).mode & 0222) == 0; }

}  // namespace

TEST(Rename, MovesAndRenames) {
  TempTree t;
  t.file("old.txt", "old");
  t.dir("sub");
  InDirectory in(t.root());
  // Both names end in blanks or a tab, and the move into sub succeeds, so trailing white space is
  // dropped before the names are used.
  EXPECT_EQ(rename_("old.txt   ", "sub/new.txt\t "), 0);
  EXPECT_EQ(contents_of(t.path("sub/new.txt")), "old");
  EXPECT_FALSE(t.exists("old.txt"));
}

TEST(Rename, RefusesWithoutTouchingAnyFile) {
  TempTree t;
  t.file("a.txt", "a");
  t.file("b.txt", "b");
  // One more character makes 256, and the cases below expect 38 for that longer name in either
  // position.
  std::string name255(255, 'x');
  t.file(name255, "long");
  InDirectory in(t.root());
  struct Case {
    std::string from, to;
    std::int32_t result;
  };
  const Case cases[] = {
      {"a.txt", "    ", 2},
      {"   ", "c.txt", 2},
      {"a.txt", "b.txt", 17},           // never replaces
      {"missing", "c.txt", 2},
      {name255 + "y", "c.txt", 38},     // too long: refused, not cut to the 255-character name
      {"a.txt", name255 + "y", 38},
  };
  // After the loop each file's contents are compared, proving that no refused call moved or
  // emptied anything.
  for (const Case& c : cases) EXPECT_EQ(rename_(c.from, c.to), c.result) << c.from << " -> " << c.to;
  // A null source pointer gives -1, unlike the positive codes of the other refusals.
  EXPECT_EQ(RENAME(nullptr, "b", 1, 1), -1);
  EXPECT_EQ(contents_of(t.path("a.txt")), "a");
  EXPECT_EQ(contents_of(t.path("b.txt")), "b");
  EXPECT_EQ(contents_of(t.path(name255)), "long");
  EXPECT_FALSE(t.exists("c.txt"));
  // A name of 255 characters still fits.
  EXPECT_EQ(rename_(name255, "c.txt"), 0);
}

TEST(Unlink, DeletesOrRefuses) {
  TempTree t;
  t.file("gone.txt");
  t.file("ro.txt");
  t.read_only("ro.txt");
  t.dir("dir");
  InDirectory in(t.root());
  struct Case {
    std::string name;
    std::int32_t result;
  };
  const Case cases[] = {
      {"gone.txt" + std::string(2000, ' '), 0},  // a long argument holding a short name
      {"gone.txt", 2},
      {"ro.txt", 13},
      {"dir", 13},
      {" \t ", 2},
      {std::string(1024, 'z'), 38},              // longer than the buffer: refused
  };
  // Only the first 20 characters go into the failure message, keeping the 2000- and 1024-character
  // cases readable.
  for (const Case& c : cases) EXPECT_EQ(unlink_(c.name), c.result) << c.name.substr(0, 20);
  // A null name gives 2 here, whereas RENAME gives -1 for a null source.
  EXPECT_EQ(UNLINK(nullptr, 3), 2);
  EXPECT_TRUE(t.exists("ro.txt"));
  EXPECT_TRUE(t.exists("dir"));
}

TEST(Renamefileqq, NeverReplaces) {
  TempTree t;
  t.file("a.txt", "a");
  t.file("b.txt", "b");
  t.dir("d");
  InDirectory in(t.root());
  // errno is set to 5 first, so reading 0 afterwards shows that a successful call clears it.
  plat::set_errno(5);
  // The backslash in the target acts as a directory separator, as the check on d/moved.txt shows.
  EXPECT_EQ(renamefile("a.txt  ", "d\\moved.txt  "), 1);
  EXPECT_EQ(plat::get_errno(), 0);
  EXPECT_EQ(contents_of(t.path("d/moved.txt")), "a");
  EXPECT_EQ(renamefile("d", "e"), 1);  // directories too
  EXPECT_TRUE(t.exists("e/moved.txt"));

  struct Case {
    std::string from, to;
    int err;
  };
  const Case cases[] = {{"b.txt", "e/moved.txt", 17}, {"missing", "x", 2}, {"e", "b.txt", 17}};
  for (const Case& c : cases) {
    // RENAMEFILEQQ returns 0 on failure and leaves the code in errno, where RENAME returns the
    // code itself.
    EXPECT_EQ(renamefile(c.from, c.to), 0) << c.from;
    EXPECT_EQ(plat::get_errno(), c.err) << c.from;
  }
  EXPECT_EQ(contents_of(t.path("b.txt")), "b");
  EXPECT_EQ(contents_of(t.path("e/moved.txt")), "a");
  EXPECT_EQ(RENAMEFILEQQ(nullptr, "x", 1, 1), 0);
  EXPECT_EQ(plat::get_errno(), 22);
}

TEST(Setfileaccessqq, ReadOnlyAndRefusedBits) {
  TempTree t;
  std::string p = t.file("f.txt");
  InDirectory in(t.root());
  EXPECT_EQ(setaccess("f.txt  ", FILE_READONLY), 1);
  EXPECT_EQ(plat::get_errno(), 0);
  EXPECT_TRUE(read_only(p));
  // The read-only attribute makes UNLINK refuse with 13.
  EXPECT_EQ(unlink_("f.txt"), 13);
  // Each refused value carries a directory or volume bit: the call returns 0, sets errno to 22 and
  // leaves the mode untouched.
  for (std::int32_t refused : {FILE_DIR, FILE_VOLUME, FILE_READONLY | FILE_DIR}) {
    EXPECT_EQ(setaccess("f.txt", refused), 0);
    EXPECT_EQ(plat::get_errno(), 22);
    EXPECT_TRUE(read_only(p));
  }
  EXPECT_EQ(setaccess("f.txt", FILE_NORMAL), 1);
  EXPECT_TRUE(writable(p));
  EXPECT_EQ(setaccess("f.txt", FILE_HIDDEN | FILE_ARCHIVE), 1);  // hidden and archive: not read-only
  EXPECT_TRUE(writable(p));
  // A missing file gives errno 13 here, while SETFILETIMEQQ gives 2 for one.
  EXPECT_EQ(setaccess("missing", FILE_READONLY), 0);
  EXPECT_EQ(plat::get_errno(), 13);
  EXPECT_EQ(SETFILEACCESSQQ("f.txt", nullptr, 5), 0);
  EXPECT_EQ(plat::get_errno(), 22);
}

TEST(Setfiletimeqq, PackedTimeOrNow) {
  TempTree t;
  std::string p = t.file("f.txt");
  InDirectory in(t.root());
  std::string name = "f.txt   ";
  // The stored modification and access times must equal this value exactly.
  std::int32_t stamp = 946684800;
  EXPECT_EQ(SETFILETIMEQQ(name.data(), &stamp, name.size()), 1);
  EXPECT_EQ(plat::get_errno(), 0);
  EXPECT_EQ(stat_of(p).mtime, stamp);
  EXPECT_EQ(stat_of(p).atime, stamp);

  // -1 asks for the current time; reading the clock before and after allows for it advancing
  // during the call.
  std::int32_t now = -1;
  std::time_t before = std::time(nullptr);
  EXPECT_EQ(SETFILETIMEQQ(name.data(), &now, name.size()), 1);
  std::time_t after = std::time(nullptr);
  EXPECT_GE(stat_of(p).mtime, before);
  EXPECT_LE(stat_of(p).mtime, after);

  std::string missing = "missing";
  EXPECT_EQ(SETFILETIMEQQ(missing.data(), &stamp, missing.size()), 0);
  EXPECT_EQ(plat::get_errno(), 2);
  EXPECT_EQ(SETFILETIMEQQ(name.data(), nullptr, name.size()), 0);
  EXPECT_EQ(plat::get_errno(), 22);
}
