/*
 * Converts between Fortran CHARACTER arguments and C strings. trim_to_cstring makes a
 * blank-trimmed, zero-terminated heap copy of an argument, and copy_to_fortran writes a C string
 * back into a blank-padded destination.
 */
#include "files/f90_e6utils.h"

#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace dravport::files {

char* trim_to_cstring(const char* text, std::size_t length) {
  if (text == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return nullptr;
  }
  std::size_t n = length;
  while (n > 0 && text[n - 1] == ' ') --n;
  char* copy = static_cast<char*>(std::malloc(n + 23));
  if (copy == nullptr) {
    plat::set_errno(plat::kENOMEM);
    return nullptr;
  }
  if (n) std::memcpy(copy, text, n);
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
  // Example: source "ab" into 5 bytes leaves k = 2, so bytes 2 to 4 become blanks; after ERANGE k
  // stays 0, so all 5 bytes become blanks.
  if (k < dest_length) std::memset(dest + k, ' ', dest_length - k);
  return source_length;
}

}  // namespace dravport::files
