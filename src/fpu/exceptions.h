// The exception words that IEEE_FLAGS and IEEE_HANDLER share, with the bits
// each names in the encodings the two routines use.
#pragma once

#include <cstdint>
#include <string_view>

namespace dravport::fpu {

struct ExceptionWord {
  std::string_view name;
  std::uint32_t status_bits;  // x87 status-word layout (IEEE_FLAGS exception)
  std::uint32_t mask_bits;    // C run-time control-word masks (IEEE_FLAGS mask)
};

// In the order the words are tested. "all" is the five exceptions and
// "common" is invalid, division and overflow; the denormal exception is
// never named.
inline constexpr ExceptionWord kExceptionWords[] = {
    {"inexact", 0x20, 0x01},   {"division", 0x04, 0x08}, {"underflow", 0x10, 0x02},
    {"overflow", 0x08, 0x04},  {"invalid", 0x01, 0x10},  {"all", 0x3D, 0x1F},
    {"common", 0x0D, 0x1C},
};
inline constexpr int kSingleExceptions = 5;  // the first five words name one exception each

// The index of word in kExceptionWords, or -1.
inline int exception_index(std::string_view word) {
  for (int i = 0; i < static_cast<int>(std::size(kExceptionWords)); ++i)
    if (kExceptionWords[i].name == word) return i;
  return -1;
}

}  // namespace dravport::fpu
