// The SIGFPE handler that IEEE_HANDLER installs.
#pragma once

namespace dravport::fpu {

// Calls the procedure attached to the exception of code (0x81 invalid,
// 0x83 division, 0x84 overflow, 0x85 underflow, 0x86 inexact) with
// (8, code), by value. Reports a signal other than 8, and a code it does not
// serve, on standard output. Stays installed for the next trap.
void general_handler(int sig, int code);

}  // namespace dravport::fpu
