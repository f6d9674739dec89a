#include <cstdint>

#include "dravport.h"
#include "frame/abi.h"

namespace {
// The reentrancy word: process-wide, zero at load. Only this routine touches
// it, and it only ever stores zero.
std::int32_t reentrancy_word = 0;
}  // namespace

DRAVPORT_ENTRY std::int32_t FOR_SET_REENTRANCY(const std::int32_t* mode) {
  std::int32_t before = reentrancy_word;
  if (!(dravport::abi::present(mode) && *mode == 3)) reentrancy_word = 0;
  return before;
}
