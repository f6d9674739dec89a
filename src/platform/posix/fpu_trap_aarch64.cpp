// SIGFPE's processor part on 64-bit ARM. Most cores (and emulators) have no
// floating-point exception traps: their FPCR keeps the enable bits at zero,
// which is how the support is found out. Where a core traps, the kernel
// reports the instruction that raised the exception at the context's PC,
// with FPSR and FPCR in the frame's floating-point record: the handler is
// called, the exception's trap is disabled in the saved FPCR, and the
// instruction runs again with the exception masked (its masked result, its
// flag raised).
#include <cstdint>
#include <cstring>

#include <asm/sigcontext.h>

#include "platform/fpu.h"
#include "platform/posix/fpu_trap.h"

namespace plat::trap_context {

namespace {

// FPCR's trap enables and FPSR's flags, with the C run-time's code of each
// exception, in the order of priority.
struct Exception {
  std::uint32_t enable;
  std::uint32_t flag;
  int si_code;
  int code;
};
constexpr Exception kExceptions[] = {
    {1u << 8, 1u << 0, FPE_FLTINV, kFpeInvalid},    {1u << 9, 1u << 1, FPE_FLTDIV, kFpeZeroDivide},
    {1u << 10, 1u << 2, FPE_FLTOVF, kFpeOverflow},  {1u << 11, 1u << 3, FPE_FLTUND, kFpeUnderflow},
    {1u << 15, 1u << 7, 0, kFpeDenormal},           {1u << 12, 1u << 4, FPE_FLTRES, kFpeInexact},
};
constexpr std::uint64_t kEnables = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 15);

bool probe() {
  std::uint64_t saved, armed;
  asm volatile("mrs %0, fpcr" : "=r"(saved));
  asm volatile("msr fpcr, %0" : : "r"(saved | kEnables));
  asm volatile("mrs %0, fpcr" : "=r"(armed));
  asm volatile("msr fpcr, %0" : : "r"(saved));
  return (armed & kEnables) == kEnables;
}

// The floating-point record of the signal frame, or null.
fpsimd_context* fp_record(ucontext_t* uc) {
  auto* at = reinterpret_cast<std::uint8_t*>(uc->uc_mcontext.__reserved);
  std::size_t size = sizeof uc->uc_mcontext.__reserved;
  for (std::size_t off = 0; off + sizeof(_aarch64_ctx) <= size;) {
    auto* head = reinterpret_cast<_aarch64_ctx*>(at + off);
    if (head->magic == 0 || head->size == 0) break;
    if (head->magic == FPSIMD_MAGIC) return reinterpret_cast<fpsimd_context*>(head);
    off += head->size;
  }
  return nullptr;
}

}  // namespace

bool traps_available() {
  static const bool available = probe();
  return available;
}

void go_on(const siginfo_t* info, ucontext_t* uc, void (*call)(int code)) {
  fpsimd_context* fp = fp_record(uc);
  std::uint32_t enabled = fp ? fp->fpcr & kEnables : 0;
  std::uint32_t raised = fp ? fp->fpsr : 0;
  // The kernel's reason first, then the flags raised with their trap on.
  const Exception* trap = nullptr;
  for (const Exception& e : kExceptions)
    if (e.si_code != 0 && e.si_code == info->si_code) trap = &e;
  if (trap == nullptr)
    for (const Exception& e : kExceptions)
      if ((e.enable & enabled) && (e.flag & raised) && trap == nullptr) trap = &e;
  call(trap ? trap->code : kFpeInvalid);
  // The trap of that exception off; when it was not on, every trap off, so
  // that the instruction cannot trap forever.
  if (fp != nullptr) fp->fpcr &= ~((trap && (trap->enable & enabled)) ? trap->enable : kEnables);
}

}  // namespace plat::trap_context
