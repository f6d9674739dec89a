// Command-line arguments, read from the run-time's argument vector.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "rt/rt.h"

namespace {

// Copies argument n into out, blank-filled. Returns the argument's length,
// or -1 after printing the failure's message (and setting errno where the
// failure calls for it); out is then untouched.
long fetch_argument(bool have_index, long n, char* out, dravport::abi::charlen len) {
  if (!have_index || n < 0) {
    std::fprintf(stderr, "GETARG: bad index argument\n");
    plat::set_errno(plat::kERANGE);
    return -1;
  }
  if (n >= rt::xargc()) {
    std::fprintf(stderr, "GETARG: argument index (%ld) out of range\n", n);
    plat::set_errno(plat::kERANGE);
    return -1;
  }
  const char* text = rt::xargv()[n];
  if (text == nullptr) {
    std::fprintf(stderr, "GETARG: argument not found\n");
    return -1;
  }
  std::size_t size = std::strlen(text);
  if (size > len) {
    std::fprintf(stderr, "GETARG: not enough space to hold the %ld argument\n", n);
    plat::set_errno(plat::kERANGE);
    return -1;
  }
  dravport::abi::store_blank_filled(out, len, text, size);
  return static_cast<long>(size);
}

}  // namespace

DRAVPORT_ENTRY std::int32_t IARGC() { return rt::xargc() - 1; }

DRAVPORT_ENTRY std::int32_t NARGS() { return rt::xargc() - 1; }

DRAVPORT_ENTRY void GETARG(const std::int32_t* n, char* arg, dravport::abi::charlen arg_len) {
  fetch_argument(n != nullptr, n ? *n : 0, arg, arg_len);
}

DRAVPORT_ENTRY void GETARG_STATUS(const std::int16_t* n, char* buffer, std::int16_t* status,
                                  dravport::abi::charlen buffer_len) {
  long got = fetch_argument(n != nullptr, n ? *n : 0, buffer, buffer_len);
  if (dravport::abi::present(status)) *status = static_cast<std::int16_t>(got < 0 ? -1 : got);
}
