// GETARG, GETARG_STATUS, IARGC and NARGS over odd argument vectors: none at
// all, null entries, empty and very long arguments, any bytes, and indexes
// of any value.
#include <dravport.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "rt/rt.h"

using fuzzing::Chars;
using fuzzing::Input;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The routines' failure messages would flood the fuzzer's output; the
  // sanitizers write to the descriptor, not through this stream.
  if (std::FILE* sink = std::fopen("/dev/null", "w")) stderr = sink;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  std::size_t argc = in.byte() % 12;
  std::vector<std::unique_ptr<char[]>> texts;
  std::vector<char*> argv;
  for (std::size_t i = 0; i < argc; ++i) {
    if (in.byte() % 7 == 0) {
      argv.push_back(nullptr);
    } else {
      texts.push_back(fuzzing::c_string(in.text()));
      argv.push_back(texts.back().get());
    }
  }
  rt::set_arguments(static_cast<int>(argc), argc ? argv.data() : nullptr);
  IARGC();
  NARGS();
  while (!in.empty()) {
    Chars out(in.length(), 'X');
    if (in.byte() & 1) {
      int32_t n = in.i32();
      if (in.byte() & 1) n %= 16;
      GETARG(in.byte() % 5 ? &n : nullptr, out.data(), out.size());
    } else {
      int16_t n = static_cast<int16_t>(in.i32());
      if (in.byte() & 1) n %= 16;
      int16_t status = 0;
      GETARG_STATUS(in.byte() % 5 ? &n : nullptr, out.data(), in.byte() & 1 ? &status : nullptr, out.size());
    }
  }
  rt::set_arguments(0, nullptr);
  return 0;
}
