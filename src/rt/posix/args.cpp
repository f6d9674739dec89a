// The command line of the process, for a host program whose main may be in
// any language. The dynamic loader hands argc and argv to the library's
// initialisers before the host's main runs; where it does not, the vector
// is read from /proc/self/cmdline on first use.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "rt/rt.h"

namespace rt {

namespace {

int g_argc = -1;
char* const* g_argv = nullptr;

void capture(int argc, char** argv, char** /*envp*/) {
  if (argc >= 0 && argv != nullptr) {
    g_argc = argc;
    g_argv = argv;
  }
}

// Not const: the compiler's own initialiser entries are writable, and one
// section cannot be both (optimising across files puts them together).
__attribute__((section(".init_array"), used)) void (*capture_at_load)(int, char**, char**) = capture;

void read_proc_cmdline() {
  static std::vector<std::string> words;
  static std::vector<char*> vector;
  std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
  std::string all;
  if (f) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    std::fclose(f);
  }
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    words.emplace_back(all, start, end - start);
    start = end + 1;
  }
  for (auto& w : words) vector.push_back(w.data());
  vector.push_back(nullptr);
  g_argc = static_cast<int>(words.size());
  g_argv = vector.data();
}

void ensure() {
  static std::once_flag once;
  if (g_argc >= 0) return;
  std::call_once(once, [] {
    if (g_argc < 0) read_proc_cmdline();
  });
}

}  // namespace

int xargc() {
  ensure();
  return g_argc;
}

char* const* xargv() {
  ensure();
  return g_argv;
}

Arguments arguments() {
  ensure();
  return {g_argc, g_argv};
}

void set_arguments(int argc, char* const* argv) {
  g_argc = argc;
  g_argv = argv;
}

}  // namespace rt
