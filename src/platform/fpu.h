// The floating-point unit as the C run-time and the x87 unit present it.
//
// - The C run-time's control word (_controlfp) in its 32-bit encoding, and
//   the accrued exception flags (_statusfp, _clearfp) in the same numbering.
// - The x87 unit's own 16-bit control and status words, and its saved state
//   (the 108-byte image of the x87 save instruction).
// - The C run-time's signal for SIGFPE, which calls its handler with the
//   signal number and the code of the floating-point exception.
//
// The words belong to the calling thread.
//
// A program may compute in either unit: on x86_64 in the SSE unit (governed
// by MXCSR), using the x87 unit for extended precision; on 32-bit x86 in the
// x87 unit, or in the SSE unit where it was built for it. There _controlfp's rounding and
// exception masks act on both units and its precision field on the x87
// alone; the flags read are those raised in either unit, and clearing or
// raising a flag does it in both. The x87 words carry the SSE unit along in
// the same way: loading a control word also gives the SSE unit its masks and
// rounding, and reading the status word shows the flags of both.
#pragma once

#include <cstdint>

namespace plat {

// ---- the C run-time's control word ----------------------------------------
// Exception masks: a set bit masks the exception (no trap).
inline constexpr std::uint32_t kEmInexact = 0x00000001;
inline constexpr std::uint32_t kEmUnderflow = 0x00000002;
inline constexpr std::uint32_t kEmOverflow = 0x00000004;
inline constexpr std::uint32_t kEmZeroDivide = 0x00000008;
inline constexpr std::uint32_t kEmInvalid = 0x00000010;
inline constexpr std::uint32_t kEmDenormal = 0x00080000;
inline constexpr std::uint32_t kMcwEm = 0x0008001F;  // all six masks
// Rounding.
inline constexpr std::uint32_t kMcwRc = 0x00000300;
inline constexpr std::uint32_t kRcNear = 0x00000000;
inline constexpr std::uint32_t kRcDown = 0x00000100;
inline constexpr std::uint32_t kRcUp = 0x00000200;
inline constexpr std::uint32_t kRcChop = 0x00000300;
// Precision (x87 only). 0x30000 stands for the x87's reserved setting.
inline constexpr std::uint32_t kMcwPc = 0x00030000;
inline constexpr std::uint32_t kPc64 = 0x00000000;
inline constexpr std::uint32_t kPc53 = 0x00010000;
inline constexpr std::uint32_t kPc24 = 0x00020000;
// Infinity control (x87 only).
inline constexpr std::uint32_t kIcAffine = 0x00040000;

// Accrued flags, numbered as the masks.
inline constexpr std::uint32_t kSwInexact = 0x00000001;
inline constexpr std::uint32_t kSwUnderflow = 0x00000002;
inline constexpr std::uint32_t kSwOverflow = 0x00000004;
inline constexpr std::uint32_t kSwZeroDivide = 0x00000008;
inline constexpr std::uint32_t kSwInvalid = 0x00000010;
inline constexpr std::uint32_t kSwDenormal = 0x00080000;

// Sets the bits of mask in the control word to those of value (other bits
// are left alone) and returns the control word as it then is. With mask 0
// it only reads. Bits that name no field are ignored.
std::uint32_t _controlfp(std::uint32_t value, std::uint32_t mask);
// The accrued exception flags; they stay raised.
std::uint32_t _statusfp();
// Lowers all accrued exception flags; returns them as they were.
std::uint32_t _clearfp();

// ---- the x87 unit's words -----------------------------------------------------
// Stores the control word with the waiting form of the store instruction, so
// that a pending unmasked exception is delivered first.
std::uint16_t fstcw();
// Loads the control word unchanged (every field, reserved values included).
void fldcw(std::uint16_t cw);
// Stores the status word with the waiting form; no flag is lowered.
std::uint16_t fstsw();

// The whole floating-point state, as the x87 save instruction writes it:
// a 108-byte image whose status word lies in its second 32-bit word.
struct FpState {
  std::uint8_t image[108];
  // x86_64: the SSE unit's part, and which flags each unit had raised when
  // the state was saved (the image's status word shows those of both).
  std::uint32_t mxcsr;
  std::uint16_t x87_flags;
  std::uint16_t sse_flags;
};
inline constexpr std::uint16_t kStatusFlagBits = 0x003F;  // the six exception flags

// Saves the state into state (the unit is left reinitialised, as by the
// save instruction: restore it at once).
void fnsave(FpState* state);
// Restores a saved state. Flags raised or lowered in the image's status
// word since it was saved are raised or lowered in both units.
void frstor(const FpState* state);

inline std::uint16_t saved_status_word(const FpState& s) {
  return static_cast<std::uint16_t>(s.image[4] | (s.image[5] << 8));
}
inline void set_saved_status_word(FpState& s, std::uint16_t sw) {
  s.image[4] = static_cast<std::uint8_t>(sw & 0xFF);
  s.image[5] = static_cast<std::uint8_t>(sw >> 8);
}

// ---- SIGFPE -----------------------------------------------------------------
inline constexpr int kSIGFPE = 8;

// Exception codes handed to a SIGFPE handler.
inline constexpr int kFpeInvalid = 0x81;
inline constexpr int kFpeDenormal = 0x82;
inline constexpr int kFpeZeroDivide = 0x83;
inline constexpr int kFpeOverflow = 0x84;
inline constexpr int kFpeUnderflow = 0x85;
inline constexpr int kFpeInexact = 0x86;
inline constexpr int kFpeExplicitGen = 0x8C;  // sent by a program, no exception behind it

using FpeHandler = void (*)(int sig, int code);

// The special handler values: the default action, ignoring, and the
// failure result.
FpeHandler sigfpe_default();
FpeHandler sigfpe_ignore();
FpeHandler sigfpe_error();

// Installs handler for SIGFPE and returns the one installed before. Any
// other signal number gives sigfpe_error() and errno 22.
//
// A floating-point trap calls the handler with (kSIGFPE, code). As the C
// run-time does, the action returns to the default before the handler is
// called; a handler that wants the next trap installs itself again. When
// the handler returns, the program goes on as if the exception had been
// masked: the exception is masked in the trapping thread's control word
// and the instruction completes with the masked result (and raises the
// flag). A trap under the default action ends the process with SIGFPE; under
// the ignore action the program goes on in the same way without a call.
// A SIGFPE that a program sends itself calls the handler with
// kFpeExplicitGen. An integer division trap is not a floating-point
// exception: it ends the process.
FpeHandler signal(int sig, FpeHandler handler);

}  // namespace plat
