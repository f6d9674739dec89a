// SIGFPE on Windows (32-bit and 64-bit x86), with the C run-time's exception
// codes: traps go on with the masked result.
#include "platform/fpu.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/fp_trap.h"
#include "platform/win32/api.h"

namespace plat {

namespace {
using CrtHandler = void (*)(int);
using AnyFunction = void (*)();
FpeHandler as_fpe(CrtHandler h) { return reinterpret_cast<FpeHandler>(reinterpret_cast<AnyFunction>(h)); }
CrtHandler as_crt(FpeHandler h) { return reinterpret_cast<CrtHandler>(reinterpret_cast<AnyFunction>(h)); }

// ---- the thread's state at an exception ----
//
// Each target's CONTEXT, and the fxsave image of its floating-point state
// read from it and written back: ThreadState takes the context, hands out
// the image, the instruction pointer and the address the x87 unit kept for
// the instruction that raised its exception, and puts changes back.
#if defined(__x86_64__)
struct alignas(16) Context {
  std::uint64_t P1Home, P2Home, P3Home, P4Home, P5Home, P6Home;
  std::uint32_t ContextFlags;
  std::uint32_t MxCsr;
  std::uint16_t SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
  std::uint32_t EFlags;
  std::uint64_t Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
  std::uint64_t Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi, R8, R9, R10, R11, R12, R13, R14, R15;
  std::uint64_t Rip;
  std::uint8_t FltSave[512];  // the fxsave image (its 64-bit form), XMM0..XMM15 included
  std::uint8_t VectorRegister[26 * 16];
  std::uint64_t VectorControl;
  std::uint64_t DebugControl, LastBranchToRip, LastBranchFromRip, LastExceptionToRip, LastExceptionFromRip;
};
static_assert(sizeof(Context) == 1232);
static_assert(offsetof(Context, MxCsr) == 0x34);
static_assert(offsetof(Context, Rip) == 0xF8);
static_assert(offsetof(Context, FltSave) == 0x100);

class ThreadState {
 public:
  explicit ThreadState(Context* ctx) : ctx_(ctx) { std::memcpy(image_, ctx->FltSave, sizeof image_); }
  std::uint8_t* image() { return image_; }
  std::uintptr_t ip() const { return ctx_->Rip; }
  // The 64-bit image keeps the raising instruction's whole address at 8.
  std::uintptr_t x87_raising() const {
    std::uint64_t at;
    std::memcpy(&at, image_ + 8, sizeof at);
    return at;
  }
  // The image back, with MXCSR in the context's own field as well.
  void put_back(std::uintptr_t ip) {
    ctx_->Rip = ip;
    std::memcpy(ctx_->FltSave, image_, sizeof image_);
    std::memcpy(&ctx_->MxCsr, image_ + 24, sizeof ctx_->MxCsr);
  }

 private:
  Context* ctx_;
  alignas(16) std::uint8_t image_[512];
};
#else
struct FloatingSaveArea {
  std::uint32_t ControlWord, StatusWord, TagWord, ErrorOffset, ErrorSelector, DataOffset, DataSelector;
  std::uint8_t RegisterArea[80];
  std::uint32_t Cr0NpxState;
};
struct Context {
  std::uint32_t ContextFlags;
  std::uint32_t Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
  FloatingSaveArea FloatSave;
  std::uint32_t SegGs, SegFs, SegEs, SegDs;
  std::uint32_t Edi, Esi, Ebx, Edx, Ecx, Eax;
  std::uint32_t Ebp, Eip, SegCs, EFlags, Esp, SegSs;
  std::uint8_t ExtendedRegisters[512];  // the fxsave image
};
static_assert(sizeof(Context) == 716);
constexpr std::uint32_t kContextExtendedRegisters = 0x00010020;

// The x87 part of the fxsave image from the saved x87 state, and back.
// The full tag word marks an empty register 11; the image keeps one bit per
// register, set for a register in use.
void image_from_float_save(const FloatingSaveArea& f, std::uint8_t* image) {
  auto cw = static_cast<std::uint16_t>(f.ControlWord), sw = static_cast<std::uint16_t>(f.StatusWord);
  std::memcpy(image, &cw, 2);
  std::memcpy(image + 2, &sw, 2);
  std::uint8_t tags = 0;
  for (int r = 0; r < 8; ++r)
    if (((f.TagWord >> (2 * r)) & 3) != 3) tags = static_cast<std::uint8_t>(tags | (1u << r));
  image[4] = tags;
  for (int i = 0; i < 8; ++i) std::memcpy(image + 32 + 16 * i, f.RegisterArea + 10 * i, 10);
}

void float_save_from_image(const std::uint8_t* image, FloatingSaveArea& f) {
  std::uint16_t cw, sw;
  std::memcpy(&cw, image, 2);
  std::memcpy(&sw, image + 2, 2);
  f.ControlWord = (f.ControlWord & 0xFFFF0000u) | cw;
  f.StatusWord = (f.StatusWord & 0xFFFF0000u) | sw;
  std::uint32_t tag = 0xFFFF0000u & f.TagWord;
  for (int r = 0; r < 8; ++r) {
    bool in_use = image[4] & (1u << r);
    std::uint32_t old = (f.TagWord >> (2 * r)) & 3;
    tag |= (in_use ? (old == 3 ? 0u : old) : 3u) << (2 * r);
  }
  f.TagWord = tag;
  for (int i = 0; i < 8; ++i) std::memcpy(f.RegisterArea + 10 * i, image + 32 + 16 * i, 10);
}

class ThreadState {
 public:
  explicit ThreadState(Context* ctx)
      : ctx_(ctx), extended_((ctx->ContextFlags & kContextExtendedRegisters) == kContextExtendedRegisters) {
    if (extended_) std::memcpy(image_, ctx->ExtendedRegisters, sizeof image_);
    else image_from_float_save(ctx->FloatSave, image_);
  }
  std::uint8_t* image() { return image_; }
  std::uintptr_t ip() const { return ctx_->Eip; }
  std::uintptr_t x87_raising() const { return ctx_->FloatSave.ErrorOffset; }
  void put_back(std::uintptr_t ip) {
    ctx_->Eip = static_cast<std::uint32_t>(ip);
    if (extended_) std::memcpy(ctx_->ExtendedRegisters, image_, sizeof image_);
    float_save_from_image(image_, ctx_->FloatSave);
  }

 private:
  Context* ctx_;
  bool extended_;
  alignas(16) std::uint8_t image_[512] = {};
};
#endif

struct ExceptionRecord {
  std::uint32_t ExceptionCode, ExceptionFlags;
  ExceptionRecord* Next;
  void* ExceptionAddress;
};
struct ExceptionPointers {
  ExceptionRecord* record;
  Context* context;
};

constexpr long kContinueSearch = 0;
constexpr long kContinueExecution = -1;
constexpr std::uint32_t kIntegerDivideByZero = 0xC0000094u;
constexpr std::uint32_t kMultipleFaults = 0xC00002B4u;  // the SSE unit's
constexpr std::uint32_t kMultipleTraps = 0xC00002B5u;

// The exceptions each floating-point exception code stands for; 0 for a
// code that is no floating-point exception.
std::uint16_t reported_by(std::uint32_t code) {
  switch (code) {
    case 0xC000008Du: return fp_trap::kDenormal;
    case 0xC000008Eu: return fp_trap::kZeroDivide;
    case 0xC000008Fu: return fp_trap::kInexact;
    case 0xC0000090u: return fp_trap::kInvalid;
    case 0xC0000091u: return fp_trap::kOverflow;
    case 0xC0000092u: return fp_trap::kInvalid;  // stack fault
    // Also a denormal operand: Wine, as the Linux kernel beneath it, reports
    // the SSE unit's denormal-operand trap as an underflow.
    case 0xC0000093u: return fp_trap::kUnderflow | fp_trap::kDenormal;
    case kMultipleFaults:
    case kMultipleTraps: return fp_trap::kAll;
    default: return 0;
  }
}

// The handler traps call; null is the default action, 1 ignoring.
std::atomic<FpeHandler> installed{nullptr};
constexpr std::uintptr_t kIgnValue = 1;

void set_default_action() {
  installed.store(nullptr);
  ::signal(SIGFPE, SIG_DFL);
}

std::size_t read_code(std::uintptr_t address, std::uintptr_t, std::uint8_t* buf, std::size_t size) {
  std::size_t to_page_end = 4096 - (address & 4095);
  std::size_t n = size < to_page_end ? size : to_page_end;
  std::size_t got = 0;
  w32::HANDLE self = w32::GetCurrentProcess();
  if (address == 0 || !w32::ReadProcessMemory(self, reinterpret_cast<const void*>(address), buf, n, &got)) return 0;
  if (got == n && n < size &&
      w32::ReadProcessMemory(self, reinterpret_cast<const void*>(address + n), buf + n, size - n, &got))
    n += got;
  return n;
}

// Calls the installed handler with the code, the action back at the default
// first; ignoring calls nothing.
void call_installed(int code) {
  FpeHandler handler = installed.load();
  if (handler == nullptr || reinterpret_cast<std::uintptr_t>(handler) == kIgnValue) return;
  set_default_action();
  handler(kSIGFPE, code);
}

// The same after a trap: the handler starts with a clean unit, everything
// masked, as a signal handler does on Linux; the thread's own state comes
// back when dispatching resumes it.
void call_on_clean_unit(int code) {
  std::uint32_t clean_mxcsr = 0x1F80;
  asm volatile("fninit; ldmxcsr %0" : : "m"(clean_mxcsr));
  call_installed(code);
}

// A floating-point exception under a handler of the program's: the handler
// is called with the exception's code (the action back at the default
// first), and the thread goes on with the masked result. The C run-time's
// own filter would call the handler without the code and reset the unit.
// An integer division by zero is not a floating-point exception: it puts
// the default action back, so that it ends the process as a trap without a
// handler does (on return the division would run again, without end).
long DRAVPORT_WINAPI on_exception(void* pointers) {
  auto* info = static_cast<ExceptionPointers*>(pointers);
  std::uint32_t code = info->record->ExceptionCode;
  if (code == kIntegerDivideByZero) {
    set_default_action();
    return kContinueSearch;
  }
  std::uint16_t reported = reported_by(code);
  FpeHandler handler = installed.load();
  if (reported == 0 || handler == nullptr) return kContinueSearch;

  ThreadState state(info->context);
  std::uint8_t* image = state.image();
  bool simd = code == kMultipleFaults || code == kMultipleTraps ||
              (fp_trap::pending(image, false) == 0 && fp_trap::pending(image, true) != 0);
  std::uintptr_t ip = state.ip();
  fp_trap::go_on(image, simd, reported, state.x87_raising(), &ip, read_code, call_on_clean_unit);
  state.put_back(ip);
  return kContinueExecution;
}

// A SIGFPE the program raises itself: no exception behind it.
void on_raised(int) { call_installed(kFpeExplicitGen); }

void add_exception_handler() {
  static const bool added = w32::AddVectoredExceptionHandler(1, on_exception) != nullptr;
  (void)added;
}
}  // namespace

FpeHandler sigfpe_default() { return as_fpe(SIG_DFL); }
FpeHandler sigfpe_ignore() { return as_fpe(SIG_IGN); }
FpeHandler sigfpe_error() { return as_fpe(SIG_ERR); }

FpeHandler signal(int sig, FpeHandler handler) {
  if (sig != kSIGFPE || handler == sigfpe_error()) {
    errno = EINVAL;
    return sigfpe_error();
  }
  add_exception_handler();
  // Traps come to on_exception, a SIGFPE the program raises to on_raised.
  FpeHandler before = installed.exchange(handler);
  bool special = handler == sigfpe_default() || handler == sigfpe_ignore();
  ::signal(SIGFPE, special ? as_crt(handler) : on_raised);
  return before;
}

}  // namespace plat
