// The backward byte scan over long texts, one implementation per processor
// family (chosen by the build: byte_scan_x86.cpp, byte_scan_portable.cpp),
// under the short-text scans that serve every processor.
#pragma once

#include <cstddef>

namespace dravport {

// The index + 1 of the last byte of s[0, i) that is (Equal) or is not
// (!Equal) c, 0 when none: one byte at a time, for the last few bytes.
template <bool Equal>
inline __attribute__((always_inline)) std::size_t scan_bytes(const unsigned char* s, std::size_t i,
                                                              unsigned char c) {
  while (i > 0 && (s[i - 1] == c) != Equal) --i;
  return i;
}

// The same 8 bytes at a time in ordinary registers, for short texts, where
// setting up vector blocks would cost more than the scan.
std::size_t scan_back_words(const unsigned char* s, std::size_t i, unsigned char c, bool equal);

// The same over texts of 256 bytes and more, in the processor's vector
// blocks.
std::size_t scan_back_long(const unsigned char* s, std::size_t n, unsigned char c, bool equal);

}  // namespace dravport
