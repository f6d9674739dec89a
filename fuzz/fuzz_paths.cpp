// Paths and names: SPLITPATHQQ, ACCESS, STAT, RENAME, UNLINK, GETFILEINFOQQ
// patterns and FINDFILEQQ. Works in a scratch directory of its own; the
// names that reach the file system are kept inside it (no leading
// separator, no drive colon, no "..").
#include <dravport.h>

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz_input.h"

using fuzzing::Chars;
using fuzzing::Input;

namespace {

std::string scratch;

void make_file(const std::string& name) {
  int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd >= 0) ::close(fd);
}

// Resets the scratch directory's contents to a few files and directories.
void populate() {
  std::string cmd = "rm -rf -- '" + scratch + "'/* '" + scratch + "'/.[!.]*";
  if (std::system(cmd.c_str()) != 0) std::abort();
  ::mkdir("sub", 0755);
  ::mkdir("sub/deeper", 0755);
  make_file("a.txt");
  make_file("b.dat");
  make_file("noext");
  make_file("sub/c.txt");
  make_file("sub/deeper/d.f90");
}

// Keeps a name inside the scratch directory: no separator first, no colon,
// no two dots in a row.
FUZZ_NO_COVERAGE std::string confined(std::string s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char& c = s[i];
    if (c == ':' || c == '\0') c = '_';
    if (c == '.' && i > 0 && s[i - 1] == '.') c = '_';
  }
  std::size_t first = s.find_first_not_of(' ');
  if (first != std::string::npos && (s[first] == '/' || s[first] == '\\')) s[first] = '_';
  return s;
}

void split(Input& in) {
  Chars path(in.text());
  Chars drive(in.length(), 'X'), dir(in.length(), 'X'), name(in.length(), 'X'), ext(in.length(), 'X');
  SPLITPATHQQ(path.data(), drive.data(), dir.data(), name.data(), ext.data(), path.size(), drive.size(),
              dir.size(), name.size(), ext.size());
}

void access(Input& in) {
  Chars name(confined(in.text()));
  Chars mode(in.text());
  ACCESS(name.data(), mode.data(), name.size(), mode.size());
}

void stat(Input& in) {
  Chars name(confined(in.text()));
  int32_t statb[12];
  STAT(name.data(), statb, name.size());
}

void rename(Input& in) {
  Chars from(confined(in.text()));
  Chars to(confined(in.text()));
  if (in.byte() & 1)
    RENAME(from.data(), to.data(), from.size(), to.size());
  else
    RENAMEFILEQQ(from.data(), to.data(), from.size(), to.size());
}

void unlink(Input& in) {
  Chars name(confined(in.text()));
  UNLINK(name.data(), name.size());
}

void search(Input& in) {
  Chars pattern(confined(in.text()));
  file_info info;
  if (in.byte() & 1) {
    int32_t handle = -1;
    for (int i = 0; i < 64 && handle != -2 && handle != -3; ++i)
      GETFILEINFOQQ(pattern.data(), &info, &handle, pattern.size());
  } else {
    int64_t handle = -1;
    for (int i = 0; i < 64 && handle != -2 && handle != -3; ++i)
      GETFILEINFOQQI8(pattern.data(), &info, &handle, pattern.size());
  }
}

void find(Input& in) {
  Chars name(confined(in.text()));
  // The variable is FUZZPATH, FUZZDEEP or FUZZEMPTY, blank-padded to any
  // length; never one that leads the search outside the scratch directory
  // (an omitted one would search the program's directory and PATH).
  std::uint8_t which = in.byte();
  std::string var = which % 3 == 0 ? "FUZZPATH" : which % 3 == 1 ? "FUZZDEEP" : "FUZZEMPTY";
  std::size_t pad = in.length();
  var.resize(var.size() + pad, ' ');
  Chars varname(var);
  Chars out(in.length(), 'X');
  FINDFILEQQ(name.data(), varname.data(), out.data(), name.size(), varname.size(), out.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/dravport-fuzz-paths-XXXXXX";
  if (::mkdtemp(tmpl) == nullptr || ::chdir(tmpl) != 0) std::abort();
  scratch = tmpl;
  clearenv();
  setenv("FUZZPATH", (scratch + ":" + scratch + "/sub").c_str(), 1);
  setenv("FUZZDEEP", (scratch + "/sub/deeper").c_str(), 1);
  setenv("FUZZEMPTY", "", 1);
  populate();
  std::atexit([] { std::system(("rm -rf -- '" + scratch + "'").c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static unsigned runs = 0;
  if (++runs % 500 == 0) populate();
  Input in(data, size);
  switch (in.byte() % 6) {
    case 0: split(in); break;
    case 1: access(in); break;
    case 2: stat(in); break;
    case 3: rename(in); break;
    case 4: unlink(in); break;
    case 5: search(in); find(in); break;
  }
  return 0;
}
