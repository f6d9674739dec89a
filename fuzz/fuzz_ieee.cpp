// Keywords: IEEE_FLAGS and IEEE_HANDLER with any action, mode, exception
// and output texts. The floating-point environment and the handler table
// are put back after every run, so that one run's traps never fire in the
// fuzzer's own arithmetic.
#include <dravport.h>

#include <cfenv>
#include <string>

#include "fuzz_input.h"

using fuzzing::Chars;
using fuzzing::Input;

namespace {

void quiet_handler(int32_t, int32_t) {}

// An action or keyword: either fuzzed text or one of the words, in any case,
// with blanks or text after it.
// The routines copy a keyword into a buffer of 20 bytes and look at no more
// of it: short texts.
std::string keyword(Input& in) {
  static const char* const kWords[] = {"get",      "set",      "clear",   "clearall",  "direction",
                                       "precision", "exception", "mask",   "nearest",   "tozero",
                                       "negative", "positive", "extended", "double",    "single",
                                       "inexact",  "division", "underflow", "overflow", "invalid",
                                       "all",      "common",   "GET",      "Set",       ""};
  std::uint8_t b = in.byte();
  if (b < 128) return in.short_text();
  std::string w = kWords[b % (sizeof kWords / sizeof *kWords)];
  return w + in.short_text();
}

void flags(Input& in) {
  Chars action(keyword(in)), mode(keyword(in)), inword(keyword(in));
  Chars out(in.length(), 'X');
  IEEE_FLAGS(action.data(), mode.data(), inword.data(), out.data(), action.size(), mode.size(),
             inword.size(), out.size());
}

void handler(Input& in) {
  Chars action(keyword(in)), exception(keyword(in));
  static const intptr_t kHandlers[] = {0, 1, reinterpret_cast<intptr_t>(&quiet_handler)};
  intptr_t h = kHandlers[in.byte() % 3];  // never -1: that one aborts on a trap by design
  IEEE_HANDLER(action.data(), exception.data(), h, action.size(), exception.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::fenv_t saved;
  std::fegetenv(&saved);
  Input in(data, size);
  while (in.next_call()) {
    if (in.byte() & 1)
      flags(in);
    else
      handler(in);
  }
  static const char kClear[] = "clear", kAll[] = "all";
  IEEE_HANDLER(kClear, kAll, 0, 5, 3);
  std::fesetenv(&saved);
  return 0;
}
