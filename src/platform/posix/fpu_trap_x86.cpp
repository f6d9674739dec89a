// SIGFPE's processor part on x86_64: the trapped thread's x87/SSE state in
// the kernel's signal frame, handed to the trap layer shared with Windows.
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/fp_trap.h"
#include "platform/fpu.h"
#include "platform/posix/fpu_trap.h"
#include "platform/posix/system_calls.h"

namespace plat::trap_context {

namespace {

// The x86 trap number of an x87 floating-point error (the other floating-
// point trap is the SSE unit's).
constexpr long kTrapX87 = 16;

// The exceptions each of the kernel's reasons for a floating-point trap can
// stand for. The kernel reports a denormal operand as an underflow: the
// unit's own flags tell the two apart.
std::uint16_t reported_by(int si_code) {
  switch (si_code) {
    case FPE_FLTINV: return fp_trap::kInvalid;
    case FPE_FLTDIV: return fp_trap::kZeroDivide;
    case FPE_FLTOVF: return fp_trap::kOverflow;
    case FPE_FLTUND: return fp_trap::kUnderflow | fp_trap::kDenormal;
    case FPE_FLTRES: return fp_trap::kInexact;
    default: return 0;
  }
}

// Copies the code bytes at address into buf (at most size): the count
// copied, 0 when none can be read. The address the x87 unit keeps for the
// instruction that raised an exception need not name one: a state loaded
// with fldenv or frstor (IEEE_FLAGS raises flags that way, and so does a
// program's fesetenv) holds only its low 32 bits. Such an address is not
// read at all; any other is read with a call that fails rather than faults
// where nothing is mapped. errno is left as the interrupted thread had it.
std::size_t read_code(std::uintptr_t address, std::uintptr_t reporting, std::uint8_t* buf, std::size_t size) {
  constexpr std::uintptr_t kHigh = ~std::uintptr_t{0xFFFFFFFF};
  if (address == 0 || ((address & kHigh) == 0 && (reporting & kHigh) != 0)) return 0;
  int saved = errno;
  iovec local{buf, size}, remote{reinterpret_cast<void*>(address), size};
  ssize_t got = posix::sys().process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
  std::size_t n = 0;
  if (got > 0) {
    n = static_cast<std::size_t>(got);
  } else if (got < 0 && errno != EFAULT) {
    // The call is not available here: the address is a whole 64-bit one,
    // so it names code of this process; its page is read, not the next.
    std::size_t to_page_end = 4096 - (address & 4095);
    n = size < to_page_end ? size : to_page_end;
    std::memcpy(buf, reinterpret_cast<const void*>(address), n);
  }
  errno = saved;
  return n;
}

}  // namespace

// Every x86 processor traps on unmasked exceptions.
bool traps_available() { return true; }

void go_on(const siginfo_t* info, ucontext_t* uc, void (*call)(int code)) {
  bool simd = uc->uc_mcontext.gregs[REG_TRAPNO] != kTrapX87;
  auto ip = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  fp_trap::go_on(reinterpret_cast<std::uint8_t*>(uc->uc_mcontext.fpregs), simd, reported_by(info->si_code),
                 static_cast<std::uintptr_t>(uc->uc_mcontext.fpregs->rip), &ip, read_code, call);
  uc->uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(ip);
}

}  // namespace plat::trap_context
