// The argument conventions at the library's export boundary.
//
// Every visible Fortran argument arrives by reference. Each CHARACTER
// argument also has a hidden length, passed by value after all visible
// arguments (size_t: 64-bit on x86_64 Linux and 64-bit Windows, 32-bit on
// 32-bit Windows).
// An omitted optional argument arrives as a null address (what gfortran
// passes) or as the all-ones address; an omitted CHARACTER argument is a
// null address with length 0, or the all-ones address with the all-ones
// length. Both forms mean "omitted".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Marks an exported entry point: C linkage, visible outside the library.
// Only the names in the export table are exported in the end: on Linux the
// linker's version script hides everything else; the Windows DLL exports
// what its module-definition file lists.
#if defined(_WIN32)
#define DRAVPORT_ENTRY extern "C"
#else
#define DRAVPORT_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace dravport::abi {

using charlen = std::size_t;

// Real function results. On 32-bit x86 a real result comes back in the x87
// result register at extended precision, so that one routine serves callers
// that declare it REAL*4 or REAL*8. On x86_64 (Linux and Windows) REAL*4 and
// REAL*8 results are float and double, in the SSE result register.
#if defined(__i386__)
using real4_result = long double;
using real8_result = long double;
#else
using real4_result = float;
using real8_result = double;
#endif

inline constexpr std::uintptr_t kOmitted = ~std::uintptr_t{0};

inline bool present(const void* p) {
  return p != nullptr && reinterpret_cast<std::uintptr_t>(p) != kOmitted;
}

inline bool present_char(const void* p, charlen len) {
  if (p == nullptr && len == 0) return false;
  if (reinterpret_cast<std::uintptr_t>(p) == kOmitted && len == static_cast<charlen>(kOmitted)) return false;
  return true;
}

// Stores n bytes of text into a CHARACTER output of length len: the text is
// cut at len, and the bytes after it are blanks. No terminating zero.
inline void store_blank_filled(char* out, charlen len, const char* text, std::size_t n) {
  if (len == 0) return;
  std::size_t k = n < len ? n : len;
  if (k) std::memcpy(out, text, k);
  if (k < len) std::memset(out + k, ' ', len - k);
}

// Stores a zero-terminated text with the semantics of strncpy: the text cut
// at len, and zero bytes after it.
inline void store_zero_filled(char* out, charlen len, const char* text) {
  std::size_t n = std::strlen(text);
  std::size_t k = n < len ? n : len;
  if (k) std::memcpy(out, text, k);
  if (k < len) std::memset(out + k, 0, len - k);
}

}  // namespace dravport::abi
