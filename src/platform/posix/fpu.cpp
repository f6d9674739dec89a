// SIGFPE on x86_64 Linux, with the C run-time's exception codes: traps go
// on with the masked result.
#include "platform/fpu.h"

#include <signal.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/fp_trap.h"

namespace plat {

// ---- SIGFPE -----------------------------------------------------------------------

namespace {

constexpr std::uintptr_t kIgnValue = 1;
constexpr std::uintptr_t kErrValue = ~std::uintptr_t{0};

// The handler the C run-time would call; null is the default action.
std::atomic<FpeHandler> installed{nullptr};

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
  ssize_t got = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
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

void set_default_action() {
  installed.store(nullptr);
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

// Calls the installed handler with the code, the action back at the default
// first; ignoring calls nothing.
void call_installed(int code) {
  FpeHandler handler = installed.load();
  if (handler == nullptr || reinterpret_cast<std::uintptr_t>(handler) == kIgnValue) return;
  set_default_action();
  handler(kSIGFPE, code);
}

void on_sigfpe(int, siginfo_t* info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  FpeHandler handler = installed.load();
  if (info->si_code <= 0) {
    // Sent by a program (kill, raise): no exception behind it.
    if (handler == nullptr) {
      set_default_action();
      raise(SIGFPE);  // blocked until this handler returns; then it ends the process
    } else {
      call_installed(kFpeExplicitGen);
    }
    return;
  }
  if (info->si_code == FPE_INTDIV || info->si_code == FPE_INTOVF || handler == nullptr) {
    // Not resumable, or no handler: the instruction runs again under the
    // default action and ends the process.
    set_default_action();
    return;
  }
  bool simd = uc->uc_mcontext.gregs[REG_TRAPNO] != kTrapX87;
  auto ip = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  fp_trap::go_on(reinterpret_cast<std::uint8_t*>(uc->uc_mcontext.fpregs), simd, reported_by(info->si_code),
                 static_cast<std::uintptr_t>(uc->uc_mcontext.fpregs->rip), &ip, read_code, call_installed);
  uc->uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(ip);
}

}  // namespace

FpeHandler sigfpe_default() { return nullptr; }
FpeHandler sigfpe_ignore() { return reinterpret_cast<FpeHandler>(kIgnValue); }
FpeHandler sigfpe_error() { return reinterpret_cast<FpeHandler>(kErrValue); }

FpeHandler signal(int sig, FpeHandler handler) {
  if (sig != kSIGFPE || handler == sigfpe_error()) {
    set_errno(kEINVAL);
    return sigfpe_error();
  }
  FpeHandler before = installed.exchange(handler);
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  if (handler == nullptr) {
    sa.sa_handler = SIG_DFL;
  } else {
    sa.sa_sigaction = on_sigfpe;
    sa.sa_flags = SA_SIGINFO;
  }
  sigaction(SIGFPE, &sa, nullptr);
  return before;
}

}  // namespace plat
