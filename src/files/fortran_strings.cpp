/*
 * Allocation and conversion helpers for CHARACTER arguments, returning blocks that free
 * themselves. allocate and allocate_zeroed set errno 12 on failure. trim_to_cstring builds on
 * allocate to make a trimmed, zero-terminated copy, and copy_to_fortran blank-fills a Fortran
 * destination from a C string.
 */
#include "files/fortran_strings.h"

#include <cstdlib>
#include <cstring>

#include "frame/abi.h"
#include "platform/errors.h"

namespace dravport::files {

CharBlock allocate(std::size_t size) {
  CharBlock block(static_cast<char*>(std::malloc(size)));
  if (block == nullptr) plat::set_errno(plat::kENOMEM);
  return block;
}

CharBlock allocate_zeroed(std::size_t size) {
  CharBlock block(static_cast<char*>(std::calloc(1, size)));
  if (block == nullptr) plat::set_errno(plat::kENOMEM);
  return block;
}

CharBlock trim_to_cstring(const char* text, std::size_t length, InnerZero inner_zero) {
  if (text == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return nullptr;
  }
  std::size_t n = length;
  while (n > 0 && text[n - 1] == ' ') --n;
  // The check covers only the first n bytes, the trimmed length, so trailing blanks never take
  // part in it.
  if (inner_zero == InnerZero::refused && abi::cut_by_zero(text, n)) {
    plat::set_errno(plat::kEINVAL);
    return nullptr;
  }
  CharBlock copy = allocate(n + 1 + kTrimmedSpare);
  // allocate has already set errno 12, so the null is passed on as it is.
  if (copy == nullptr) return nullptr;
  if (n) std::memcpy(copy.get(), text, n);
  copy[n] = '\0';
  return copy;
}

std::size_t copy_to_fortran(char* dest, const char* source, std::size_t dest_length,
                            std::size_t source_length) {
  if (dest == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  std::size_t k = 0;
  if (dest_length < source_length) {
    plat::set_errno(plat::kERANGE);
  } else if (source != nullptr) {
    while (k < source_length && k < dest_length && source[k] != '\0') {
      dest[k] = source[k];
      ++k;
    }
  }
  if (k < dest_length) std::memset(dest + k, ' ', dest_length - k);
  return source_length;
}

}  // namespace dravport::files
