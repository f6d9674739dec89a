// Shared by the process tests: a scratch directory for each test, the
// routines called with CHARACTER arguments, and timing.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "dravport.h"
#include "support/system.h"

namespace process_test {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A scratch directory of this test, removed at the end.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing_support::make_temp_dir("dravport_proc_"); }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string file(const char* name) const { return (std::filesystem::path(dir) / name).string(); }
  // The file's text without its line end (a newline, or carriage return and
  // newline).
  static std::string line_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  // Waits up to 10 seconds for a file to hold a line.
  static bool appears(const std::string& path) {
    for (int i = 0; i < 1000; ++i) {
      if (!line_of(path).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // A command both interpreters run alike: it writes text and a line end.
  static std::string echo_into(const std::string& text, const std::string& path) {
    return "echo " + text + "> " + path;
  }
  std::string dir;
};

int system_f(const std::string& cmd) { return SYSTEM(cmd.data(), cmd.size()); }
int systemqq_f(const std::string& cmd) { return SYSTEMQQ(cmd.data(), cmd.size()); }
int runqq_f(const std::string& file, const std::string& line) {
  return RUNQQ(file.data(), line.data(), file.size(), line.size());
}

// GETLOG into a variable of len bytes, filled with '#' beforehand.
inline std::string getlog(std::size_t len) {
  std::string s(len, '#');
  GETLOG(s.data(), s.size());
  return s;
}

// HOSTNM (or HOSTNAM) into a variable of len bytes, filled with '#'
// beforehand, and its result.
struct Host {
  int result;
  std::string name;
};

inline Host hostnm(std::size_t len, bool other_name = false) {
  Host h{0, std::string(len, '#')};
  h.result = other_name ? HOSTNAM(h.name.data(), h.name.size()) : HOSTNM(h.name.data(), h.name.size());
  return h;
}

}  // namespace process_test
