// Going on after a floating-point trap, shared by both systems' SIGFPE.
//
// Both systems hand the trapped thread's floating-point state over in the
// image the x87/SSE save instruction (fxsave) writes: control word at 0,
// status word at 2, abridged tag byte at 4, MXCSR at 24, and ST(0)..ST(7)
// in 16-byte slots from 32. The system's own trap layer finds the image and
// the two instruction addresses; these routines work out which exception
// trapped and change the image (and the address to resume at) so that the
// thread goes on as if the exception had been masked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::fp_trap {

// Exception bits in the x87/MXCSR layout.
inline constexpr std::uint16_t kInvalid = 0x01;
inline constexpr std::uint16_t kDenormal = 0x02;
inline constexpr std::uint16_t kZeroDivide = 0x04;
inline constexpr std::uint16_t kOverflow = 0x08;
inline constexpr std::uint16_t kUnderflow = 0x10;
inline constexpr std::uint16_t kInexact = 0x20;
inline constexpr std::uint16_t kAll = 0x3F;

// The unmasked raised exceptions of the unit whose state is image (the SSE
// unit when simd, else the x87 unit).
std::uint16_t pending(const std::uint8_t* image, bool simd);

// Reads up to size bytes of code at address into buf; the count read, 0
// when none can be read. Must not fault.
using CodeReader = std::size_t (*)(std::uintptr_t address, std::uintptr_t reporting, std::uint8_t* buf,
                                   std::size_t size);

// The whole of going on after a trap of the unit whose state is image (the
// SSE unit when simd):
// - the trap's exception: among those the system's reason can stand for
//   (reported), the one of highest priority that the unit has raised
//   unmasked; failing that the first the reason stands for, or the first
//   raised unmasked one;
// - call(code) with the C run-time's code for it (the system layer calls
//   the program's handler there);
// - after an x87 trap, the masked result of the instruction that raised
//   it: raising is the address the x87 unit kept for it, *resume_at the
//   reporting instruction's address on entry and where to go on after;
// - the exception masked in both units. When the unit has not unmasked
//   that exception, every raised unmasked one is masked: each trap masks at
//   least one more exception, so an instruction cannot trap forever. The
//   x87's error summary is lowered once nothing is pending.
void go_on(std::uint8_t* image, bool simd, std::uint16_t reported, std::uintptr_t raising,
           std::uintptr_t* resume_at, CodeReader read_code, void (*call)(int code));

}  // namespace plat::fp_trap
