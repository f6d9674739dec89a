// The floating-point unit of x86 processors, the same on both systems: the
// C run-time's control word and flags over the x87 unit and the SSE unit's
// MXCSR, kept in step, and the x87 unit's own words and saved state.
#include "platform/fpu.h"

#include <cstdint>

namespace plat {

namespace {

// x87 control word fields. The six exception bits (invalid, denormal, zero
// divide, overflow, underflow, precision) are numbered alike in the x87
// control and status words and in MXCSR's flags; MXCSR's masks are the
// same six bits shifted left by 7.
constexpr std::uint16_t kX87Exceptions = 0x003F;
constexpr std::uint16_t kX87Pc = 0x0300;
constexpr std::uint16_t kX87Rc = 0x0C00;
constexpr std::uint16_t kX87Ic = 0x1000;
constexpr std::uint32_t kMxcsrFlags = 0x003F;
constexpr std::uint32_t kMxcsrMaskShift = 7;
constexpr std::uint32_t kMxcsrMasks = kMxcsrFlags << kMxcsrMaskShift;
constexpr std::uint32_t kMxcsrRcShift = 13;
constexpr std::uint32_t kMxcsrRc = 3u << kMxcsrRcShift;
constexpr std::uint32_t kX87RcShift = 10;

// The exception bits of the x87/MXCSR layout and the C run-time's bits for
// the same exceptions (masks and flags are numbered alike there).
struct ExceptionBit {
  std::uint16_t unit;
  std::uint32_t crt;
};
constexpr ExceptionBit kExceptionBits[] = {
    {0x01, kEmInvalid},  {0x02, kEmDenormal}, {0x04, kEmZeroDivide},
    {0x08, kEmOverflow}, {0x10, kEmUnderflow}, {0x20, kEmInexact},
};

std::uint32_t crt_from_unit(std::uint32_t unit_bits) {
  std::uint32_t crt = 0;
  for (const ExceptionBit& b : kExceptionBits)
    if (unit_bits & b.unit) crt |= b.crt;
  return crt;
}

std::uint16_t unit_from_crt(std::uint32_t crt) {
  std::uint16_t unit = 0;
  for (const ExceptionBit& b : kExceptionBits)
    if (crt & b.crt) unit |= b.unit;
  return unit;
}

// x87 precision-control values (24-bit, reserved, 53-bit, 64-bit) in the C
// run-time encoding.
constexpr std::uint32_t kCrtPrecision[4] = {kPc24, kMcwPc, kPc53, kPc64};

std::uint16_t x87_pc_from_crt(std::uint32_t crt) {
  for (std::uint16_t pc = 0; pc < 4; ++pc)
    if (kCrtPrecision[pc] == (crt & kMcwPc)) return static_cast<std::uint16_t>(pc << 8);
  return 0;
}

std::uint16_t read_cw() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

void load_cw(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

std::uint16_t read_sw() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=m"(sw));
  return sw;
}

std::uint32_t read_mxcsr() {
  std::uint32_t m;
  asm volatile("stmxcsr %0" : "=m"(m));
  return m;
}

void load_mxcsr(std::uint32_t m) { asm volatile("ldmxcsr %0" : : "m"(m)); }

}  // namespace

// ---- the C run-time's control word -----------------------------------------------

std::uint32_t _controlfp(std::uint32_t value, std::uint32_t mask) {
  std::uint16_t cw = read_cw();
  std::uint32_t mx = read_mxcsr();
  if (mask != 0) {
    std::uint16_t new_cw = cw;
    std::uint32_t new_mx = mx;
    std::uint16_t em = unit_from_crt(mask & kMcwEm);
    std::uint16_t ev = unit_from_crt(value & kMcwEm);
    new_cw = static_cast<std::uint16_t>((new_cw & ~em) | (ev & em));
    new_mx = (new_mx & ~(std::uint32_t{em} << kMxcsrMaskShift)) |
             (std::uint32_t{static_cast<std::uint16_t>(ev & em)} << kMxcsrMaskShift);
    if (mask & kMcwRc) {
      std::uint32_t rc = (value & kMcwRc) >> 8;
      new_cw = static_cast<std::uint16_t>((new_cw & ~kX87Rc) | (rc << kX87RcShift));
      new_mx = (new_mx & ~kMxcsrRc) | (rc << kMxcsrRcShift);
    }
    if (mask & kMcwPc)
      new_cw = static_cast<std::uint16_t>((new_cw & ~kX87Pc) | x87_pc_from_crt(value));
    if (mask & kIcAffine)
      new_cw = static_cast<std::uint16_t>((new_cw & ~kX87Ic) | ((value & kIcAffine) ? kX87Ic : 0));
    if (new_cw != cw) load_cw(new_cw);
    if (new_mx != mx) load_mxcsr(new_mx);
    cw = new_cw;
    mx = new_mx;
  }
  // The SSE unit governs the program's arithmetic: its masks and rounding
  // are reported; precision and infinity control are the x87's own.
  std::uint32_t word = crt_from_unit((mx & kMxcsrMasks) >> kMxcsrMaskShift);
  word |= ((mx & kMxcsrRc) >> kMxcsrRcShift) << 8;
  word |= kCrtPrecision[(cw & kX87Pc) >> 8];
  if (cw & kX87Ic) word |= kIcAffine;
  return word;
}

std::uint32_t _statusfp() { return crt_from_unit((read_sw() | read_mxcsr()) & kX87Exceptions); }

std::uint32_t _clearfp() {
  std::uint32_t before = _statusfp();
  asm volatile("fnclex");
  load_mxcsr(read_mxcsr() & ~kMxcsrFlags);
  return before;
}

// ---- the x87 unit's words -------------------------------------------------------

std::uint16_t fstcw() {
  std::uint16_t cw;
  asm volatile("fstcw %0" : "=m"(cw));
  return cw;
}

void fldcw(std::uint16_t cw) {
  load_cw(cw);
  std::uint32_t mx = read_mxcsr() & ~(kMxcsrMasks | kMxcsrRc);
  mx |= std::uint32_t{static_cast<std::uint16_t>(cw & kX87Exceptions)} << kMxcsrMaskShift;
  mx |= std::uint32_t{static_cast<std::uint16_t>((cw & kX87Rc) >> kX87RcShift)} << kMxcsrRcShift;
  load_mxcsr(mx);
}

std::uint16_t fstsw() {
  std::uint16_t sw;
  asm volatile("fstsw %0" : "=m"(sw));
  return static_cast<std::uint16_t>(sw | (read_mxcsr() & kMxcsrFlags));
}

void fnsave(FpState* state) {
  std::uint32_t mx = read_mxcsr();
  asm volatile("fnsave %0" : "=m"(state->image));
  std::uint16_t sw = saved_status_word(*state);
  state->mxcsr = mx;
  state->x87_flags = static_cast<std::uint16_t>(sw & kStatusFlagBits);
  state->sse_flags = static_cast<std::uint16_t>(mx & kMxcsrFlags);
  set_saved_status_word(*state, static_cast<std::uint16_t>(sw | state->sse_flags));
}

void frstor(const FpState* state) {
  FpState s = *state;
  std::uint16_t sw = saved_status_word(s);
  std::uint16_t flags = sw & kStatusFlagBits;
  std::uint16_t seen = state->x87_flags | state->sse_flags;
  std::uint16_t raised = flags & ~seen;
  std::uint16_t lowered = seen & ~flags;
  std::uint16_t x87 = (state->x87_flags | raised) & ~lowered;
  std::uint16_t sse = (state->sse_flags | raised) & ~lowered;
  set_saved_status_word(s, static_cast<std::uint16_t>((sw & ~kStatusFlagBits) | x87));
  asm volatile("frstor %0" : : "m"(s.image));
  load_mxcsr((state->mxcsr & ~kMxcsrFlags) | sse);
}

}  // namespace plat
