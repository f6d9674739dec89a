// The processor's part of SIGFPE on Linux: whether exception traps can be
// armed, and going on after one with the masked result. One implementation
// per processor family, chosen by the build (fpu_trap_x86.cpp,
// fpu_trap_aarch64.cpp).
#pragma once

#include <signal.h>
#include <ucontext.h>

namespace plat::trap_context {

// Whether the processor delivers floating-point exception traps at all.
bool traps_available();

// A floating-point exception trap (info->si_code > 0, no integer trap) with
// a handler installed: calls call(code) with the C run-time's code of the
// exception, then changes the interrupted thread's context (uc) so that it
// goes on as if the exception had been masked.
void go_on(const siginfo_t* info, ucontext_t* uc, void (*call)(int code));

}  // namespace plat::trap_context
