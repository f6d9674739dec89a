// Small fixture trees for the file routines' tests: a temporary directory
// made for each test, the current directory moved into it and back, and a
// clean set of drive mappings.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/environment.h"

namespace files_test {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() {
    std::string templ = (fs::temp_directory_path() / "dravport_files_XXXXXX").string();
    char* made = ::mkdtemp(templ.data());
    root_ = fs::canonical(made ? made : "/nonexistent").string();
  }
  ~TempTree() {
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(root_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& rel) const { return root_ + "/" + rel; }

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
  void read_only(const std::string& rel) const { ::chmod(path(rel).c_str(), 0444); }
  bool exists(const std::string& rel) const { return fs::exists(fs::symlink_status(path(rel))); }

 private:
  std::string root_;
};

inline std::string contents_of(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string current_directory() { return fs::current_path().string(); }

// Moves into a directory for the length of a scope.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : saved_(current_directory()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(saved_); }

 private:
  std::string saved_;
};

// No drive mappings and no remembered drive directories but those a test
// makes; all cleared again at the end.
class CleanDrives {
 public:
  CleanDrives() { clear(); }
  ~CleanDrives() { clear(); }
  void map(char letter, const std::string& dir) const {
    ::setenv(variable(letter).c_str(), dir.c_str(), 1);
  }

 private:
  static std::string variable(char letter) { return std::string("DRAVPORT_DRIVE_") + letter; }
  static void clear() {
    for (char l = 'A'; l <= 'Z'; ++l) {
      ::unsetenv(variable(l).c_str());
      char remembered[] = {'=', l, ':', '\0'};
      plat::SetEnvironmentVariableA(remembered, nullptr);
    }
  }
};

// A CHARACTER argument of exactly the given length, blank-padded.
inline std::string padded(const std::string& text, std::size_t len) {
  std::string s = text;
  s.resize(len, ' ');
  return s;
}

}  // namespace files_test
