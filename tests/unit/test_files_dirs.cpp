// Directories, drives and paths.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>

#include "dravport.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "test_files_fixture.h"

using namespace files_test;

namespace {

// Passes each string's bytes together with its length, so trailing blanks in the name or the mode
// reach ACCESS as part of the text. The result is 0 on success, otherwise the errno value itself.
std::int32_t access(const std::string& name, const std::string& mode) {
  return ACCESS(name.data(), mode.data(), name.size(), mode.size());
}

}  // namespace

TEST(Access, ModesNamesAndExecutableExtensions) {
  TempTree t;
  t.file("notes.txt");
  t.file("Tool.EXE");
  t.file("Data.TXT");
  t.file("ro.txt");
  t.read_only("ro.txt");
  InDirectory in(t.root());
  struct Case {
    std::string name, mode;
    std::int32_t result;
    int err;  // errno afterwards, -1: not looked at
  };
  // Results follow errno: 13 for a refused permission, 2 for a name that is not there, 22 for a
  // mode letter other than r, w, x or blank. errno is only checked where the call fails.
  const Case cases[] = {
      {"notes.txt", "r", 0, -1},
      {"notes.txt", "rw", 0, -1},
      {"notes.txt", "  ", 0, -1},        // blanks only: existence
      {"notes.txt", "R W", 0, -1},       // letters in either case
      {"notes.txt  ", "r", 0, -1},       // the name's trailing blanks reach the run-time
      {"Data.TXT", "r", 0, -1},          // tested by its own name, not lower-cased
      {"Tool.EXE", "x", 0, -1},
      {"Tool.EXE", "xr", 0, -1},         // x then r: still an execute test
      {"notes.txt", "x", 13, 13},
      {"notes.txt", "rx", 13, 13},       // r then x: existence, then the name
      {"ro.txt", "w", 13, 13},           // read-only
      {"ro.txt", "r", 0, -1},
      {"missing.exe", "r", 2, 2},
      {"missing.exe", "x", 2, 2},
      {"notes.txt", "rq", 22, 22},
      {"", "r", 2, 2},
      {"notes.txt", "", 2, 2},
  };
  for (const Case& c : cases) {
    // Reset before each call, so that a value left by an earlier case cannot satisfy a later
    // check.
    plat::set_errno(0);
    EXPECT_EQ(access(c.name, c.mode), c.result) << c.name << " / " << c.mode;
    if (c.err >= 0) EXPECT_EQ(plat::get_errno(), c.err) << c.name << " / " << c.mode;
  }
  plat::set_errno(0);
  // A null name with a nonzero length is treated as a missing file: 2 both as the result and in
  // errno.
  EXPECT_EQ(ACCESS(nullptr, "r", 3, 1), 2);
  EXPECT_EQ(plat::get_errno(), 2);
}

TEST(ChdirGetcwd, ChangeAndReadBack) {
  TempTree t;
  t.dir("sub dir");
  InDirectory in(t.root());
  std::string d = "sub dir   ";  // the blanks reach the run-time, which drops them
  // CHDIR returns 0 on success. A missing directory gives -1 with errno 2, while an empty or null
  // name returns 2 itself.
  EXPECT_EQ(CHDIR(d.data(), d.size()), 0);
  EXPECT_EQ(current_directory(), t.path("sub dir"));

  // Filling the buffer with '#' shows that GETCWD blanks all 300 bytes after the path, not just
  // the ones it writes.
  std::string out(300, '#');
  EXPECT_EQ(GETCWD(out.data(), out.size()), 0);
  EXPECT_EQ(out, padded(t.path("sub dir"), 300));

  // Too short: refused, blank, the run-time's errno 34; nothing written
  // beyond the argument.
  std::string buf(t.path("sub dir").size() + 8, '#');
  // One byte less than the path; for a 20-byte path that is 19. buf holds 28 bytes, so the 9 bytes
  // past short_len must still be '#', which shows nothing is written beyond the length passed.
  std::size_t short_len = t.path("sub dir").size() - 1;
  EXPECT_EQ(GETCWD(buf.data(), short_len), 34);
  EXPECT_EQ(buf.substr(0, short_len), std::string(short_len, ' '));
  EXPECT_EQ(buf.substr(short_len), std::string(9, '#'));

  std::string missing = "no such dir";
  EXPECT_EQ(CHDIR(missing.data(), missing.size()), -1);
  EXPECT_EQ(plat::get_errno(), 2);
  EXPECT_EQ(CHDIR(d.data(), 0), 2);
  EXPECT_EQ(CHDIR(nullptr, 3), 2);
  EXPECT_EQ(GETCWD(out.data(), 0), 2);
}

TEST(Changedirqq, RemembersTheDrivesDirectory) {
  TempTree t;
  CleanDrives drives;
  t.dir("elsewhere");
  t.dir("other");
  InDirectory in(t.root());
  char drive = drive_of(t.root());

  // errno starts at 5 so the check below shows that a successful change sets it to 0 rather than
  // leaving it alone.
  plat::set_errno(5);
  EXPECT_TRUE(changedir(t.path("elsewhere") + "   "));
  EXPECT_EQ(plat::get_errno(), 0);
  EXPECT_EQ(current_directory(), t.path("elsewhere"));
  EXPECT_EQ(remembered(drive), t.path("elsewhere"));
  EXPECT_TRUE(changedir("..\\other"));  // relative, with the Windows separator
  EXPECT_EQ(current_directory(), t.path("other"));
  EXPECT_EQ(remembered(drive), t.path("other"));

  // The current drive's own directory wins over the remembered one.
  ASSERT_EQ(CHDIR(t.root().data(), t.root().size()), 0);
  // The letter is given in lower case with extra characters after it. Since CHDIR has just gone to
  // the root on that same drive, the drive's current directory is the root and is chosen over the
  // remembered directory "other".
  EXPECT_TRUE(changedrive(std::string(1, static_cast<char>(std::tolower(drive))) + "xyz"));
  EXPECT_EQ(current_directory(), t.root());

  plat::set_errno(0);
  EXPECT_FALSE(changedir("no such dir"));
  EXPECT_EQ(plat::get_errno(), 2);
  // After the failed calls, both the current directory and the drive's remembered entry are what
  // they were before them.
  EXPECT_FALSE(changedir("q:\\"));  // a drive that does not exist
  EXPECT_EQ(plat::get_errno(), 2);
  EXPECT_EQ(current_directory(), t.root());
  EXPECT_EQ(remembered(drive), t.path("other"));
}

TEST(Changedriveqq, RefusesBadLettersAndMissingDrives) {
  CleanDrives drives;
  struct Case {
    std::string drive;
    int err;
  };
  // A letter with no drive gives errno 2. A non-letter, a blank or an empty argument gives 22.
  const Case cases[] = {{"q", 2}, {"1", 22}, {" ", 22}, {"", 22}};
  for (const Case& c : cases) {
    plat::set_errno(0);
    EXPECT_FALSE(changedrive(c.drive)) << c.drive;
    EXPECT_EQ(plat::get_errno(), c.err) << c.drive;
  }
  EXPECT_FALSE(CHANGEDRIVEQQ(nullptr, 1));
}

TEST(Getdrivedirqq, CurrentDirectoryOfADrive) {
  TempTree t;
  CleanDrives drives;
  std::string cwd = t.dir("work");
  InDirectory in(cwd);
  char drive = drive_of(t.root());

  std::string blank(300, ' ');
  // A blank argument means the current drive. The result is the length of the directory text, and
  // the rest of the 300 bytes is blanked.
  EXPECT_EQ(GETDRIVEDIRQQ(blank.data(), blank.size()), static_cast<std::int32_t>(cwd.size()));
  EXPECT_EQ(blank, padded(cwd, 300));

  std::string d = padded(std::string(1, static_cast<char>(std::tolower(drive))), 300);
  EXPECT_EQ(GETDRIVEDIRQQ(d.data(), d.size()), static_cast<std::int32_t>(cwd.size()));
  EXPECT_EQ(d, padded(cwd, 300));

  // Too short: the size it needs, blank, errno 34.
  std::string three = "   ";
  // With only 3 bytes of room the call returns the length it would need, leaves the argument blank
  // and sets errno 34.
  std::int32_t need = GETDRIVEDIRQQ(three.data(), three.size());
  EXPECT_GT(need, 3);
  EXPECT_EQ(three, "   ");
  EXPECT_EQ(plat::get_errno(), 34);

  struct Case {
    std::string arg;
    int err;
  };
  // A missing drive gives 13 here, where CHANGEDRIVEQQ gave 2. A non-letter gives 22, as there.
  const Case cases[] = {{"q", 13}, {"1", 22}};
  for (const Case& c : cases) {
    std::string s = padded(c.arg, 20);
    EXPECT_EQ(GETDRIVEDIRQQ(s.data(), s.size()), 0) << c.arg;
    EXPECT_EQ(plat::get_errno(), c.err) << c.arg;
  }
}

// A directory longer than the 260-byte buffers, named whole or relative to
// the current directory: Linux could make it current but could not read it
// back whole, Windows does not make it current at all (and may not make
// it). Either way CHANGEDIRQQ fails, leaves the current directory where it
// was, and remembers nothing.
TEST(PathBuffers, ADirectoryLongerThan259IsNotMadeCurrent) {
  TempTree t;
  CleanDrives drives;
  std::string relative = "directory_name_of_some_length";
  while (relative.size() <= 280) relative = (std::filesystem::path(relative) / "directory_name_of_some_length").string();
  // The error_code overload keeps a failure to create the tree from throwing. The checks below
  // hold whether or not the tree was made.
  std::error_code ec;
  std::filesystem::create_directories(t.path(relative), ec);
  InDirectory in(t.root());
  for (const std::string& name : {t.path(relative), relative}) {
    plat::set_errno(0);
    EXPECT_FALSE(changedir(name)) << name;
    EXPECT_EQ(plat::get_errno(), 2) << name;
    EXPECT_EQ(current_directory(), t.root()) << name;
    EXPECT_EQ(remembered(drive_of(t.root())), "<unset>") << name;
  }
}

TEST(Getdrivesizeqq, SizesOfDrives) {
  TempTree t;
  CleanDrives drives;
  InDirectory in(t.root());
  char drive = drive_of(t.root());
  // The three spellings are a blank for the current drive, a lower-case letter, and a letter
  // followed by a colon and a path whose rest is ignored.
  for (std::string name : {std::string(" "), std::string(1, static_cast<char>(std::tolower(drive))),
                           std::string(1, drive) + ":\\ignored"}) {
    std::int64_t total8 = 0, avail8 = 0;
    std::int32_t total4 = 0, avail4 = 0;
    EXPECT_EQ(GETDRIVESIZEQQI8(name.data(), &total8, &avail8, name.size()), 1) << name;
    EXPECT_EQ(plat::get_errno(), 0);
    EXPECT_GT(total8, 0);
    EXPECT_GE(avail8, 0);
    EXPECT_LE(avail8, total8);
    EXPECT_EQ(GETDRIVESIZEQQ(name.data(), &total4, &avail4, name.size()), 1) << name;
    // Only the low 32 bits are compared, so on a drive larger than 4 GiB the 32-bit total may wrap
    // and still pass.
    EXPECT_EQ(static_cast<std::uint32_t>(total4), static_cast<std::uint32_t>(total8));  // wraps
  }
  struct Case {
    std::string drive;
    int err;
  };
  const Case cases[] = {{"q", 2}, {"1", 22}, {"\\\\no-such-server\\share\\", 2}, {"", 22}};
  for (const Case& c : cases) {
    std::int32_t total = 0, avail = 0;
    EXPECT_EQ(GETDRIVESIZEQQ(c.drive.data(), &total, &avail, c.drive.size()), 0) << c.drive;
    EXPECT_EQ(plat::get_errno(), c.err) << c.drive;
    // DRIVE_SIZE_UNKNOWN is checked only for drives that are not there. For the errno 22 cases the
    // outputs are not looked at.
    if (c.err == 2) {
      EXPECT_EQ(total, DRIVE_SIZE_UNKNOWN);
      EXPECT_EQ(avail, DRIVE_SIZE_UNKNOWN);
    }
  }
  std::int32_t total = 0;
  // A null pointer for the available size gives a result of 0 and errno 22.
  EXPECT_EQ(GETDRIVESIZEQQ(" ", &total, nullptr, 1), 0);
  EXPECT_EQ(plat::get_errno(), 22);
}

TEST(Getdrivesqq, OneLetterPerDrive) {
  TempTree t;
  CleanDrives drives;
  char drive = drive_of(t.root());
  std::string s(40, '#');
  // Each position i holds 'A'+i when that drive exists and a blank otherwise. Bytes past the 26th
  // are blanked.
  GETDRIVESQQ(s.data(), s.size());
  EXPECT_EQ(s[drive - 'A'], drive) << s;
  for (int i = 0; i < 26; ++i) EXPECT_TRUE(s[i] == ' ' || s[i] == 'A' + i) << s;
  EXPECT_EQ(s.substr(26), std::string(14, ' '));
  std::string two(2, '#');
  // A 2-byte buffer gets the first two positions of the same map, so a short buffer is filled in
  // part rather than refused.
  GETDRIVESQQ(two.data(), two.size());
  EXPECT_EQ(two, s.substr(0, 2));
}

TEST(Makedirqq, MakeAndRemove) {
  TempTree t;
  t.file("full/file.txt");
  InDirectory in(t.root());
  struct Step {
    std::int32_t (*call)(const char*, std::size_t);
    std::string dir;
    std::int32_t result;
    int err;
  };
  // The steps depend on each other and run in order. Both calls return 1 on success or 0 with
  // errno set: 2 for a missing parent or directory, 17 for one that exists, 41 for one that is not
  // empty, 22 for a file. Both separators are accepted.
  const Step steps[] = {
      {MAKEDIRQQ, "new\\inner   ", 0, 2},  // the parent does not exist
      {MAKEDIRQQ, "new   ", 1, 0},
      {MAKEDIRQQ, "new\\inner", 1, 0},
      {MAKEDIRQQ, "new", 0, 17},
      {DELDIRQQ, "new", 0, 41},              // not empty
      {DELDIRQQ, "full", 0, 41},
      {DELDIRQQ, "new/inner", 1, 0},
      {DELDIRQQ, "new", 1, 0},
      {DELDIRQQ, "new", 0, 2},
      {DELDIRQQ, "full/file.txt", 0, 22},    // not a directory
  };
  for (const Step& s : steps) {
    // errno is checked on the successful steps too, where it must be 0.
    EXPECT_EQ(s.call(s.dir.data(), s.dir.size()), s.result) << s.dir;
    EXPECT_EQ(plat::get_errno(), s.err) << s.dir;
  }
  EXPECT_FALSE(t.exists("new"));
  EXPECT_EQ(MAKEDIRQQ(nullptr, 3), 0);
  EXPECT_EQ(plat::get_errno(), 22);
}

TEST(Splitpathqq, Parts) {
  struct Case {
    std::string path, drive, dir, name, ext;
    std::int32_t result;
  };
  // The result is the byte length of the directory part: "\work\" is 6 bytes and "data.old\" is 9,
  // giving 15. The extension begins at the name's last dot, a name that starts with a dot is all
  // extension, and trailing blanks are dropped.
  const Case cases[] = {
      {"c:\\work\\data.old\\run.out", "c:", "\\work\\data.old\\", "run", ".out", 15},
      {"..\\file", "", "..\\", "file", "", 3},
      {"readme.", "", "", "readme", ".", 0},
      {".profile", "", "", "", ".profile", 0},
      {"a/b\\c.txt", "", "a/b\\", "c", ".txt", 4},
      {"/usr/lib/x.so.1   ", "", "/usr/lib/", "x.so", ".1", 9},
      {"D:name", "D:", "", "name", "", 0},
      {"", "", "", "", "", 0},
  };
  for (const Case& c : cases) {
    std::string drive(8, '#'), dir(40, '#'), name(20, '#'), ext(12, '#');
    // errno is set to 7 first, so that the check below shows a successful split clears it.
    plat::set_errno(7);
    std::int32_t r = SPLITPATHQQ(c.path.data(), drive.data(), dir.data(), name.data(), ext.data(),
                                 c.path.size(), drive.size(), dir.size(), name.size(), ext.size());
    EXPECT_EQ(r, c.result) << c.path;
    EXPECT_EQ(drive, padded(c.drive, 8)) << c.path;
    EXPECT_EQ(dir, padded(c.dir, 40)) << c.path;
    EXPECT_EQ(name, padded(c.name, 20)) << c.path;
    EXPECT_EQ(ext, padded(c.ext, 12)) << c.path;
    EXPECT_EQ(plat::get_errno(), 0) << c.path;
  }
}

TEST(Fullpathqq, ResolvesAgainstTheCurrentDirectoryOrFailsBlank) {
  TempTree t;
  t.dir("sub");
  InDirectory in(t.root());
  // Taken from the system rather than from t.root(), so the expected text has the same form as the
  // path FULLPATHQQ builds from the current directory.
  const std::string root = std::filesystem::current_path().string();
  const char sep = std::filesystem::path::preferred_separator;
  const std::string full = root + sep + "file.txt";
  struct Case {
    std::string name;
    std::size_t room;
    std::int32_t result;
    std::string path;  // what the buffer holds, before the blanks
    int err;
  };
  // Room equal to the path's length is enough, since no terminator is written. One byte less gives
  // 0, errno 34 and a buffer that is all blank.
  const Case cases[] = {
      {"file.txt   ", 300, static_cast<std::int32_t>(full.size()), full, 0},
      {"sub\\..\\file.txt", 300, static_cast<std::int32_t>(full.size()), full, 0},
      {"file.txt", full.size(), static_cast<std::int32_t>(full.size()), full, 0},  // exactly full
      {"file.txt", full.size() - 1, 0, "", 34},                                     // one short
  };
  for (const Case& c : cases) {
    std::string path(c.room, '#');
    plat::set_errno(7);
    EXPECT_EQ(FULLPATHQQ(c.name.data(), path.data(), c.name.size(), path.size()), c.result) << c.name;
    EXPECT_EQ(path, padded(c.path, c.room)) << c.name;
    EXPECT_EQ(plat::get_errno(), c.err) << c.name;
  }
  std::string path(20, '#');
  // A null name gives 0 and errno 22, and the output buffer is still blanked.
  EXPECT_EQ(FULLPATHQQ(nullptr, path.data(), 4, path.size()), 0);
  EXPECT_EQ(plat::get_errno(), 22);
  EXPECT_EQ(path, std::string(20, ' '));
}

TEST(Splitpathqq, PartsThatDoNotFitStayBlank) {
  std::string path = "c:\\work\\data.old\\run.out";
  std::string drive(1, '#'), dir(5, '#'), name(20, '#'), ext(2, '#');
  std::int32_t r = SPLITPATHQQ(path.data(), drive.data(), dir.data(), name.data(), ext.data(),
                               path.size(), drive.size(), dir.size(), name.size(), ext.size());
  // Parts too long for their buffers are left all blank while the name, which fits, is filled. The
  // result stays the directory length of 15, and errno becomes 34.
  EXPECT_EQ(r, 15);
  EXPECT_EQ(drive, " ");
  EXPECT_EQ(dir, "     ");
  EXPECT_EQ(name, padded("run", 20));
  EXPECT_EQ(ext, "  ");
  EXPECT_EQ(plat::get_errno(), 34);
}
