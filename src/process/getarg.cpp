// Command-line arguments, read from the run-time's argument vector.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "rt/rt.h"

namespace {

// The failures print their message, and most set errno; out is untouched.
[[gnu::cold]] long bad_index() {
  std::fprintf(stderr, "GETARG: bad index argument\n");
  plat::set_errno(plat::kERANGE);
  return -1;
}

[[gnu::cold]] long out_of_range(long n) {
  std::fprintf(stderr, "GETARG: argument index (%ld) out of range\n", n);
  plat::set_errno(plat::kERANGE);
  return -1;
}

[[gnu::cold]] long not_found() {
  std::fprintf(stderr, "GETARG: argument not found\n");
  return -1;
}

[[gnu::cold]] long no_space(long n) {
  std::fprintf(stderr, "GETARG: not enough space to hold the %ld argument\n", n);
  plat::set_errno(plat::kERANGE);
  return -1;
}

// Copies argument n into out, blank-filled. Returns the argument's length,
// or -1 after reporting the failure.
long fetch_argument(bool have_index, long n, char* out, dravport::abi::charlen len) {
  if (!have_index || n < 0) [[unlikely]]
    return bad_index();
  const rt::Arguments args = rt::arguments();
  if (n >= args.argc) [[unlikely]]
    return out_of_range(n);
  const char* text = args.argv[n];
  if (text == nullptr) [[unlikely]]
    return not_found();
  std::size_t size = std::strlen(text);
  if (size > len) [[unlikely]]
    return no_space(n);
  dravport::abi::store_blank_filled(out, len, text, size);
  return static_cast<long>(size);
}

}  // namespace

DRAVPORT_ENTRY std::int32_t IARGC() { return rt::xargc() - 1; }

// The count with the command itself, as programs that call NARGS read it
// (IARGC gives the count without it).
DRAVPORT_ENTRY std::int32_t NARGS() { return rt::xargc(); }

DRAVPORT_ENTRY void GETARG(const std::int32_t* n, char* arg, dravport::abi::charlen arg_len) {
  fetch_argument(n != nullptr, n ? *n : 0, arg, arg_len);
}

DRAVPORT_ENTRY void GETARG_STATUS(const std::int16_t* n, char* buffer, std::int16_t* status,
                                  dravport::abi::charlen buffer_len) {
  long got = fetch_argument(n != nullptr, n ? *n : 0, buffer, buffer_len);
  if (dravport::abi::present(status)) *status = static_cast<std::int16_t>(got < 0 ? -1 : got);
}
