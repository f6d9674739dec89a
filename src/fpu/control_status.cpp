// The x87 control and status words, the library's record of the exception
// settings, the default report for errors in mathematical functions, and
// FOR_CHECK_FLAWED_TALVERN.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/fpu.h"

namespace {

// The saved exception settings (C run-time encoding) and whether they have
// been filled. Process-wide.
std::atomic<std::int32_t> saved_settings{0};
std::atomic<bool> settings_filled{false};

// The exception-mask bits and the bit 0x01000000 of the C run-time control
// word: what FOR_SET_FPE applies.
constexpr std::uint32_t kFpeFields = 0x0108001F;

// MATHERRQQ's names of the error types 1 to 6.
constexpr const char* kErrorTypes[] = {
    "Domain error",   "Singularity error",       "Overflow error",
    "Underflow error", "Total loss of precision", "Partial loss of precision",
};

// The longest function name MATHERRQQ prints: the name ends at its zero
// byte, or here when it has none.
constexpr int kNameLimit = 64;

}  // namespace

DRAVPORT_ENTRY void SCWRQQ(std::int16_t* cw) { *cw = static_cast<std::int16_t>(plat::fstcw()); }

DRAVPORT_ENTRY void GETCONTROLFPQQ(std::int16_t* cw) { SCWRQQ(cw); }

DRAVPORT_ENTRY void LCWRQQ(const std::int16_t* cw) { plat::fldcw(static_cast<std::uint16_t>(*cw)); }

DRAVPORT_ENTRY void SETCONTROLFPQQ(const std::int16_t* cw) { LCWRQQ(cw); }

DRAVPORT_ENTRY void SSWRQQ(std::int16_t* sw) { *sw = static_cast<std::int16_t>(plat::fstsw()); }

DRAVPORT_ENTRY void GETSTATUSFPQQ(std::int16_t* sw) { SSWRQQ(sw); }

// Lowers the exception flags of both units; the control word stays.
DRAVPORT_ENTRY void CLEARSTATUSFPQQ() { plat::_clearfp(); }

DRAVPORT_ENTRY std::int32_t FOR_GET_FPE() {
  if (!settings_filled.load()) {
    saved_settings.store(static_cast<std::int32_t>(plat::_controlfp(0, 0)));
    settings_filled.store(true);
  }
  return saved_settings.load();
}

DRAVPORT_ENTRY std::int32_t FOR_SET_FPE(const std::int32_t* new_settings) {
  std::int32_t old = FOR_GET_FPE();
  saved_settings.store(*new_settings);
  plat::_controlfp(static_cast<std::uint32_t>(*new_settings), kFpeFields);
  return old & 0xFFFF;
}

DRAVPORT_ENTRY void MATHERRQQ(const char* name, const std::int16_t* length, std::int16_t* info,
                              std::int16_t* retcode, std::size_t name_len) {
  // The name ends at its zero byte. One without a zero ends at the length
  // the caller gave, when it gave a usable one (shorter than the limit),
  // and at the limit otherwise; never past the text's own length.
  int limit = kNameLimit;
  if (dravport::abi::present(length) && *length > 0 && *length < kNameLimit) limit = *length;
  if (name_len < static_cast<std::size_t>(limit)) limit = static_cast<int>(name_len);
  std::int16_t type = info[0];
  const char* type_name = "Unknown error";
  if (type >= 1 && type <= 6) {
    type_name = kErrorTypes[type - 1];
  } else {
    info[0] = 0;
  }
  int shown = 0;
  while (shown < limit && name[shown] != '\0') ++shown;
  std::printf(" %.*s: %s\n", shown, name, type_name);
  *retcode = 0;
}

DRAVPORT_ENTRY void FOR_CHECK_FLAWED_TALVERN() {}
