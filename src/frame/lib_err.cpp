// The library error reporter and the errno-style error routines.
#include "frame/lib_err.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "rt/rt.h"

namespace dravport {

namespace {

// Indexed by code - 1000, so entry k holds the text for code 1000 + k, and the nine entries cover
// exactly the range lib_err_text accepts; code 1003 picks kTexts[3].
constexpr const char* kTexts[] = {
    " ",                                                    // 1000
    "Input parameters contain invalid parameter address",  // 1001
    "Logical unit number is invalid or not open.",         // 1002
    "An intermediate value exceeds the available range",   // 1003
    "Only signal KILL (9) is supported on Windows NT",     // 1004
    "Invalid seek was performed. Check errno",             // 1005
    "Output was truncated, buffer provided was too small", // 1006
    "Input value was invalid",                             // 1007
    " ",                                                    // 1008
};

// Size of the buffer handed to rt::f_fiomess in GERROR, and the length PERROR asks GERROR to fill.
constexpr std::size_t kMessageBuffer = 96;

}  // namespace

const char* lib_err_text(std::int32_t code) {
  // Codes outside 1000..1008 get the empty text, e.g. 999 or 1009, so the subtraction below never
  // indexes out of the table.
  if (code < 1000 || code > 1008) return "";
  return kTexts[code - 1000];
}

void lib_err(std::int32_t code) { lib_err(code, lib_err_text(code)); }

void lib_err(std::int32_t code, const char* text) {
  // The code is stored as errno before printing, and the exit status is the value read back from
  // errno.
  plat::set_errno(code);
  std::fprintf(stderr, "*** E - %d - %s\n", code, text);
  plat::exit(plat::get_errno());
}

}  // namespace dravport

using dravport::abi::charlen;

DRAVPORT_ENTRY void _korva_lib_err(std::int32_t code) { dravport::lib_err(code); }

DRAVPORT_ENTRY std::int32_t IERRNO() { return plat::get_errno(); }

DRAVPORT_ENTRY std::int32_t GETLASTERROR() { return static_cast<std::int32_t>(plat::GetLastError()); }

DRAVPORT_ENTRY void GERROR(char* msg, charlen msg_len) {
  int e = plat::get_errno();
  // Numbers 101..214 are first looked up through rt::f_fiomess, where a zero result means the
  // buffer was filled; any other number, a failed allocation or a nonzero result falls back to
  // plat::strerror.
  if (e >= 101 && e <= 214) {
    char* buffer = static_cast<char*>(std::calloc(1, dravport::kMessageBuffer));
    if (buffer != nullptr && rt::f_fiomess(e, buffer) == 0) {
      dravport::abi::store_blank_filled(msg, msg_len, buffer, std::strlen(buffer));
      std::free(buffer);
      return;
    }
    // Reached when the allocation or the lookup failed; free of a null pointer does nothing.
    std::free(buffer);
  }
  const char* text = plat::strerror(e);
  dravport::abi::store_blank_filled(msg, msg_len, text, std::strlen(text));
}

DRAVPORT_ENTRY void PERROR(const char* prefix, charlen prefix_len) {
  // One byte beyond prefix_len so the copy can always be terminated, even when prefix_len is 0.
  char* copy = static_cast<char*>(std::malloc(prefix_len + 1));
  if (copy == nullptr) return;
  std::strncpy(copy, prefix_len ? prefix : "", prefix_len);
  copy[prefix_len] = '\0';

  // One byte more than GERROR fills, so the terminator fits at text[kMessageBuffer].
  char text[dravport::kMessageBuffer + 1];
  GERROR(text, dravport::kMessageBuffer);
  // Trailing blanks are stripped back from the full filled length, so a 20-character message
  // padded to 96 prints as 20 characters.
  std::size_t n = dravport::kMessageBuffer;
  while (n > 0 && text[n - 1] == ' ') --n;
  text[n] = '\0';

  std::printf("%s: %s\n", copy, text);
  std::fflush(stdout);
  std::free(copy);
}
