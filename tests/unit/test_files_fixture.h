// Small fixture trees for the file routines' tests: a temporary directory
// made for each test, the current directory moved into it and back, and a
// clean set of drive mappings and remembered drive directories.
#pragma once

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dravport.h"
#include "platform/environment.h"
#include "support/system.h"

namespace files_test {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() : root_(testing_support::make_temp_dir("dravport_files_")) {}
  ~TempTree() {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  // A path under the root in the system's own form ("/" in rel becomes the
  // system's separator).
  std::string path(const std::string& rel) const { return (fs::path(root_) / rel).make_preferred().string(); }

  // A file with the given contents (its directories made as needed).
  std::string file(const std::string& rel, const std::string& contents = "") const {
    std::string p = path(rel);
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p) << contents;
    return p;
  }
  std::string dir(const std::string& rel) const {
    std::string p = path(rel);
    fs::create_directories(p);
    return p;
  }
  // No write permission for anyone: the read-only attribute on Windows.
  void read_only(const std::string& rel) const {
    fs::permissions(path(rel), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
  }
  bool exists(const std::string& rel) const { return fs::exists(fs::symlink_status(path(rel))); }

 private:
  std::string root_;
};

inline std::string contents_of(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string current_directory() { return fs::current_path().string(); }

// The drive a full path lies on: its letter on Windows; drive C, the root,
// on Linux when no drive is mapped.
inline char drive_of(const std::string& full_path) {
  if (full_path.size() >= 2 && full_path[1] == ':')
    return static_cast<char>(std::toupper(static_cast<unsigned char>(full_path[0])));
  return 'C';
}

// Moves into a directory for the length of a scope.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : saved_(current_directory()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(saved_); }

 private:
  std::string saved_;
};

// A tree holding a.dat and b.dat, the current directory moved into it.
struct TwoDataFiles {
  TwoDataFiles() {
    tree.file("a.dat");
    tree.file("b.dat");
  }
  TempTree tree;
  InDirectory in{tree.root()};
};

// No drive mappings (the DRAVPORT_DRIVE_<X> variables of Linux) and no
// remembered drive directories but those a test makes; all cleared again at
// the end.
class CleanDrives {
 public:
  CleanDrives() { clear(); }
  ~CleanDrives() { clear(); }
  void map(char letter, const std::string& dir) const { testing_support::set_env(variable(letter), dir); }

 private:
  static std::string variable(char letter) { return std::string("DRAVPORT_DRIVE_") + letter; }
  static void clear() {
    for (char l = 'A'; l <= 'Z'; ++l) {
      testing_support::unset_env(variable(l));
      char remembered[] = {'=', l, ':', '\0'};
      plat::SetEnvironmentVariableA(remembered, nullptr);
    }
  }
};

// The directory remembered for a drive ("=X:"), or "<unset>".
inline std::string remembered(char letter) {
  char name[] = {'=', letter, ':', '\0'};
  char value[4096];
  std::uint32_t n = plat::GetEnvironmentVariableA(name, value, sizeof value);
  return n == 0 || n >= sizeof value ? std::string("<unset>") : std::string(value, n);
}

inline bool changedir(const std::string& dir) { return CHANGEDIRQQ(dir.data(), dir.size()) == 1; }
inline bool changedrive(const std::string& d) { return CHANGEDRIVEQQ(d.data(), d.size()) == 1; }

// A CHARACTER argument of exactly the given length, blank-padded.
inline std::string padded(const std::string& text, std::size_t len) {
  std::string s = text;
  s.resize(len, ' ');
  return s;
}

}  // namespace files_test
