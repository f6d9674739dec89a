// SIGFPE on Linux, with the C run-time's exception codes: traps go on with
// the masked result (the processor's own part in fpu_trap_<processor>.cpp).
#include "platform/fpu.h"

#include <signal.h>
#include <ucontext.h>

#include <atomic>

#include "platform/errors.h"
#include "platform/posix/fpu_trap.h"

namespace plat {

// ---- SIGFPE -----------------------------------------------------------------------

namespace {

constexpr std::uintptr_t kIgnValue = 1;
constexpr std::uintptr_t kErrValue = ~std::uintptr_t{0};

// The handler the C run-time would call; null is the default action.
std::atomic<FpeHandler> installed{nullptr};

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
  trap_context::go_on(info, uc, call_installed);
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
  // Where the processor cannot trap, a handler still receives the SIGFPE a
  // program sends, but no exception ever reaches it: errno says so.
  if (handler != nullptr && handler != sigfpe_ignore() && !trap_context::traps_available()) set_errno(kEINVAL);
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
