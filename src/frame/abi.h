// The argument conventions at the library's export boundary.
//
// Every visible Fortran argument arrives by reference. Each CHARACTER
// argument also has a hidden length, passed by value after all visible
// arguments (size_t: 64-bit on x86_64 Linux and 64-bit Windows, 32-bit on
// 32-bit Windows).
// An omitted optional argument arrives as a null address (what gfortran
// passes) or as the all-ones address. An omitted CHARACTER argument is such
// an address whatever its hidden length: gfortran passes length 0, other
// compilers leave whatever the length's register held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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

// The hidden length says nothing about presence: a CHARACTER argument is
// omitted exactly when its address is.
inline bool present_char(const void* p, charlen /*len*/) { return present(p); }

// Stores n bytes of text into a CHARACTER output of length len: the text is
// cut at len, and the bytes after it are blanks. No terminating zero.
inline void store_blank_filled(char* out, charlen len, const char* text, std::size_t n) {
  if (len == 0) return;
  std::size_t k = n < len ? n : len;
  if (k) std::memcpy(out, text, k);
  if (k < len) std::memset(out + k, ' ', len - k);
}

// Whether a name would be cut by a zero byte inside it: the system takes a
// zero as the name's end, so 'data.txt'//char(0)//'.bak' would name
// data.txt. A name that only ends in zero bytes (and blanks), as one
// terminated for C does, is not cut: it names what it says.
inline bool cut_by_zero(const char* text, std::size_t length) {
  const void* zero = std::memchr(text, '\0', length);
  if (zero == nullptr) return false;
  for (const char* p = static_cast<const char*>(zero); p != text + length; ++p)
    if (*p != '\0' && *p != ' ') return true;
  return false;
}

// Fills a CHARACTER output with blanks (nothing for a null one).
inline void blank_fill(char* out, charlen len) {
  if (out != nullptr && len > 0) std::memset(out, ' ', len);
}

// Stores a zero-terminated text with the semantics of strncpy: the text cut
// at len, and zero bytes after it.
inline void store_zero_filled(char* out, charlen len, const char* text) {
  std::size_t n = std::strlen(text);
  std::size_t k = n < len ? n : len;
  if (k) std::memcpy(out, text, k);
  if (k < len) std::memset(out + k, 0, len - k);
}

// ---- no C++ exception leaves an entry point ---------------------------------

// Inside a catch handler: sets errno for the exception being handled: 12
// (ENOMEM) when memory ran out (std::bad_alloc, or a container asked to
// grow beyond what can be had), 22 (EINVAL) for anything else.
void set_errno_for_current_exception() noexcept;

// Runs an entry point's body so that no C++ exception crosses the export
// boundary: an exception inside it sets errno (set_errno_for_current_exception)
// and the routine returns `failure`, its own failure result.
template <class Result, class Body>
Result guarded(Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    set_errno_for_current_exception();
    return failure;
  }
}

// The same, where a failure also leaves the routine's outputs as it
// reports failures (`on_failure`, for instance blank-filling them).
template <class Result, class Body, class OnFailure>
Result guarded(Result failure, Body&& body, OnFailure&& on_failure) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    set_errno_for_current_exception();
    std::forward<OnFailure>(on_failure)();
    return failure;
  }
}

// The same for a routine without a result: on an exception, errno is set
// and `on_failure` leaves the routine's outputs as it reports a failure.
template <class Body, class OnFailure>
void guarded_call(Body&& body, OnFailure&& on_failure) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    set_errno_for_current_exception();
    std::forward<OnFailure>(on_failure)();
  }
}

}  // namespace dravport::abi
