// Whether this processor traps on unmasked floating-point exceptions: many
// 64-bit ARM cores (and the emulators) have no such traps, and keep every
// exception masked whatever is asked. Found out by unmasking one and reading
// the control word back; the word is left as it was.
#pragma once

#include "platform/fpu.h"

namespace testing_support {

inline bool fp_traps_available() {
  std::uint32_t before = plat::_controlfp(0, 0);
  std::uint32_t after = plat::_controlfp(0, plat::kEmZeroDivide);
  plat::_controlfp(before, plat::kMcwEm);
  return (after & plat::kEmZeroDivide) == 0;
}

inline constexpr const char* kNoFpTraps = "this processor has no floating-point exception traps";

}  // namespace testing_support
