// The floating-point unit on 32-bit Windows: the C run-time's control word
// calls, the x87 unit's own words and saved state, and the C run-time's
// SIGFPE, which already calls its handler with the exception's code.
#include "platform/fpu.h"

#include <float.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

namespace plat {

std::uint32_t _controlfp(std::uint32_t value, std::uint32_t mask) { return ::_controlfp(value, mask); }
std::uint32_t _statusfp() { return ::_statusfp(); }
std::uint32_t _clearfp() { return ::_clearfp(); }

std::uint16_t fstcw() {
  std::uint16_t cw = 0;
  asm volatile("fstcw %0" : "=m"(cw));
  return cw;
}

void fldcw(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

std::uint16_t fstsw() {
  std::uint16_t sw = 0;
  asm volatile("fstsw %0" : "=m"(sw));
  return sw;
}

void fnsave(FpState* state) {
  asm volatile("fnsave %0" : "=m"(state->image));
  state->mxcsr = 0;
  state->x87_flags = static_cast<std::uint16_t>(saved_status_word(*state) & kStatusFlagBits);
  state->sse_flags = 0;
}

void frstor(const FpState* state) { asm volatile("frstor %0" : : "m"(state->image)); }

namespace {
using CrtHandler = void (*)(int);
FpeHandler as_fpe(CrtHandler h) { return reinterpret_cast<FpeHandler>(h); }

struct ExceptionRecord {
  std::uint32_t ExceptionCode, ExceptionFlags;
  ExceptionRecord* Next;
  void* ExceptionAddress;
};
struct ExceptionPointers {
  ExceptionRecord* record;
  void* context;
};
using VectoredHandler = long(__attribute__((stdcall))*)(ExceptionPointers*);
extern "C" void* __attribute__((stdcall)) AddVectoredExceptionHandler(unsigned long first, VectoredHandler handler);

constexpr long kContinueSearch = 0;
constexpr std::uint32_t kIntegerDivideByZero = 0xC0000094u;

// An integer division by zero is not a floating-point exception, but the C
// run-time hands it to the SIGFPE handler; on return the division runs
// again and traps again, without end. Seen first, it puts the default
// action back, so that it ends the process as a trap without a handler does.
long __attribute__((stdcall)) on_exception(ExceptionPointers* info) {
  if (info->record->ExceptionCode == kIntegerDivideByZero) ::signal(SIGFPE, SIG_DFL);
  return kContinueSearch;
}

void add_division_handler() {
  static const bool added = AddVectoredExceptionHandler(1, on_exception) != nullptr;
  (void)added;
}
}  // namespace

FpeHandler sigfpe_default() { return as_fpe(SIG_DFL); }
FpeHandler sigfpe_ignore() { return as_fpe(SIG_IGN); }
FpeHandler sigfpe_error() { return as_fpe(SIG_ERR); }

FpeHandler signal(int sig, FpeHandler handler) {
  if (sig != kSIGFPE) {
    errno = EINVAL;
    return sigfpe_error();
  }
  add_division_handler();
  // The C run-time passes the exception's code as a second argument.
  return as_fpe(::signal(SIGFPE, reinterpret_cast<CrtHandler>(handler)));
}

}  // namespace plat
