// Environment: GETENVQQ, SETENVQQ, SCANENV and NT_resolve with any names,
// values and patterns. The process's environment is put back to a small
// known set every few hundred runs so that it does not grow without end; in
// between, runs meet what earlier ones set (SCANENV's table full, say).
// That includes the entries whose names hold an '=' (SETENVQQ splits at
// the last one), which the platform layer keeps apart from the C library's
// environment: left in place, they grew through a run, and every SCANENV
// walk read them all.
#include <dravport.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/environment.h"

using fuzzing::Chars;
using fuzzing::Input;

namespace {

void reset_environment() {
  clearenv();
  // What is left is kept apart: each entry is removed under every name it
  // may have (up to any of its '=').
  std::vector<std::string> apart;
  if (char* block = plat::GetEnvironmentStringsA()) {
    for (const char* e = block; *e != '\0'; e += std::strlen(e) + 1)
      for (const char* equals = std::strchr(e + 1, '='); equals != nullptr; equals = std::strchr(equals + 1, '='))
        apart.emplace_back(e, equals);
    plat::FreeEnvironmentStringsA(block);
  }
  for (const std::string& name : apart) plat::SetEnvironmentVariableA(name.c_str(), nullptr);
  setenv("PATH", "/usr/bin:/bin", 1);
  setenv("HOME", "/nonexistent", 1);
  setenv("FUZZ_ONE", "1", 1);
  setenv("FUZZ_LONG", std::string(5000, 'v').c_str(), 1);
  setenv("fuzz_lower", "x", 1);
  setenv("MiXeD", "", 1);
}

void get(Input& in) {
  Chars name(in.text());
  Chars value(in.length(), 'X');
  GETENVQQ(name.data(), value.data(), name.size(), value.size());
}

// Short texts for SETENVQQ, SCANENV's pattern and NT_resolve: SETENVQQ and
// NT_resolve keep no buffer, SCANENV 31 bytes of its pattern and 255 of each
// variable. Each walk of SCANENV copies the whole environment, where values
// of 32 and 64 KB made the copy most of a run's time.
void set(Input& in) {
  Chars text(in.short_text());
  SETENVQQ(text.data(), text.size());
}

void scan(Input& in) {
  Chars pattern(in.short_text());
  Chars name(in.length(), 'X'), value(in.length(), 'X');
  int calls = 1 + in.byte() % 8;
  for (int i = 0; i < calls; ++i)
    SCANENV(pattern.data(), name.data(), value.data(), pattern.size(), name.size(), value.size());
}

void resolve(Input& in) {
  auto entry = fuzzing::c_string(in.short_text());
  auto pattern = fuzzing::c_string(in.short_text());
  std::size_t n = std::strlen(entry.get());
  std::unique_ptr<char[]> before(new char[n + 1]), after(new char[n + 1]);
  NT_resolve(entry.get(), before.get(), pattern.get(), after.get());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reset_environment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static unsigned runs = 0;
  if (++runs % 256 == 0) reset_environment();
  Input in(data, size);
  while (in.next_call()) {
    switch (in.byte() % 4) {
      case 0: get(in); break;
      case 1: set(in); break;
      case 2: scan(in); break;
      case 3: resolve(in); break;
    }
  }
  return 0;
}
