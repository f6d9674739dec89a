// The floating-point unit of 64-bit ARM processors behind the x87 and C
// run-time words: FPCR holds the rounding mode and the trap enables (a
// cleared enable is a set mask), FPSR the sticky exception flags. What the
// unit has no counterpart for reads as fixed values and is ignored when
// set: precision control reads as 53 bits (the unit computes double in
// double), infinity control as projective, the x87 register stack as
// empty, its condition codes as zero.
#include <cstdint>
#include <cstring>

#include "platform/fpu.h"

namespace plat {

namespace {

// FPCR: rounding mode (0 to nearest, 1 up, 2 down, 3 toward zero) and the
// trap-enable bits; FPSR: the cumulative flags.
constexpr unsigned kFpcrRModeShift = 22;
constexpr std::uint64_t kFpcrRMode = std::uint64_t{3} << kFpcrRModeShift;

// Each exception in the three layouts: FPCR's enable bit, FPSR's flag bit,
// the x87 bit (masks and flags numbered alike) and the C run-time bit.
struct ExceptionBit {
  std::uint64_t enable;
  std::uint64_t flag;
  std::uint16_t x87;
  std::uint32_t crt;
};
constexpr ExceptionBit kExceptionBits[] = {
    {1u << 8, 1u << 0, 0x01, kEmInvalid},  {1u << 15, 1u << 7, 0x02, kEmDenormal},
    {1u << 9, 1u << 1, 0x04, kEmZeroDivide}, {1u << 10, 1u << 2, 0x08, kEmOverflow},
    {1u << 11, 1u << 3, 0x10, kEmUnderflow}, {1u << 12, 1u << 4, 0x20, kEmInexact},
};
constexpr std::uint64_t kFpcrEnables = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 15);
constexpr std::uint64_t kFpsrFlags = 0x9F;

// The x87 words' fields.
constexpr std::uint16_t kX87Exceptions = 0x003F;
constexpr std::uint16_t kX87Reserved = 0x0040;  // reads as one
constexpr std::uint16_t kX87Pc53 = 0x0200;
constexpr std::uint16_t kX87Rc = 0x0C00;
constexpr unsigned kX87RcShift = 10;

// Rounding in the C run-time's order (near, down, up, chop), as FPCR modes.
constexpr std::uint64_t kRModeOfCrt[4] = {0, 2, 1, 3};
constexpr std::uint32_t kCrtOfRMode[4] = {0, 2, 1, 3};

std::uint64_t read_fpcr() {
  std::uint64_t v;
  asm volatile("mrs %0, fpcr" : "=r"(v));
  return v;
}
void write_fpcr(std::uint64_t v) { asm volatile("msr fpcr, %0" : : "r"(v)); }
std::uint64_t read_fpsr() {
  std::uint64_t v;
  asm volatile("mrs %0, fpsr" : "=r"(v));
  return v;
}
void write_fpsr(std::uint64_t v) { asm volatile("msr fpsr, %0" : : "r"(v)); }

// The masks (C run-time bits) of an FPCR: an exception whose trap is not
// enabled is masked.
std::uint32_t crt_masks(std::uint64_t fpcr) {
  std::uint32_t crt = 0;
  for (const ExceptionBit& b : kExceptionBits)
    if (!(fpcr & b.enable)) crt |= b.crt;
  return crt;
}

// FPCR with the masks of the C run-time bits in mask set to those of value.
std::uint64_t with_masks(std::uint64_t fpcr, std::uint32_t value, std::uint32_t mask) {
  for (const ExceptionBit& b : kExceptionBits) {
    if (!(mask & b.crt)) continue;
    fpcr = (value & b.crt) ? fpcr & ~b.enable : fpcr | b.enable;
  }
  return fpcr;
}

// The bits of one layout set in bits, in another layout.
template <typename From, typename To>
To translate(std::uint64_t bits, From ExceptionBit::*from, To ExceptionBit::*to) {
  To out = 0;
  for (const ExceptionBit& b : kExceptionBits)
    if (bits & b.*from) out = static_cast<To>(out | b.*to);
  return out;
}

std::uint16_t x87_of_crt(std::uint32_t crt) { return translate(crt, &ExceptionBit::crt, &ExceptionBit::x87); }
std::uint32_t crt_of_x87(std::uint16_t x87) { return translate(x87, &ExceptionBit::x87, &ExceptionBit::crt); }
std::uint32_t crt_flags(std::uint64_t fpsr) { return translate(fpsr, &ExceptionBit::flag, &ExceptionBit::crt); }
std::uint64_t fpsr_of_crt(std::uint32_t crt) { return translate(crt, &ExceptionBit::crt, &ExceptionBit::flag); }

std::uint16_t status_word() { return x87_of_crt(crt_flags(read_fpsr())); }

}  // namespace

// ---- the C run-time's control word -----------------------------------------------

std::uint32_t _controlfp(std::uint32_t value, std::uint32_t mask) {
  std::uint64_t fpcr = read_fpcr();
  if (mask != 0) {
    std::uint64_t changed = with_masks(fpcr, value, mask & kMcwEm);
    if (mask & kMcwRc)
      changed = (changed & ~kFpcrRMode) | (kRModeOfCrt[(value & kMcwRc) >> 8] << kFpcrRModeShift);
    if (changed != fpcr) write_fpcr(changed);
    // A processor without exception traps keeps its enable bits at zero:
    // the masks read back as they are.
    fpcr = read_fpcr();
  }
  return crt_masks(fpcr) | (kCrtOfRMode[(fpcr & kFpcrRMode) >> kFpcrRModeShift] << 8) | kPc53;
}

std::uint32_t _statusfp() { return crt_flags(read_fpsr()); }

std::uint32_t _clearfp() {
  std::uint64_t fpsr = read_fpsr();
  write_fpsr(fpsr & ~kFpsrFlags);
  return crt_flags(fpsr);
}

// ---- the x87 unit's words -------------------------------------------------------

std::uint16_t fstcw() {
  std::uint64_t fpcr = read_fpcr();
  std::uint32_t rc = kCrtOfRMode[(fpcr & kFpcrRMode) >> kFpcrRModeShift];
  return static_cast<std::uint16_t>(x87_of_crt(crt_masks(fpcr)) | kX87Reserved | kX87Pc53 | (rc << kX87RcShift));
}

void fldcw(std::uint16_t cw) {
  std::uint32_t rc = (cw & kX87Rc) >> kX87RcShift;
  _controlfp(crt_of_x87(cw & kX87Exceptions) | (rc << 8), kMcwEm | kMcwRc);
}

std::uint16_t fstsw() { return status_word(); }

// The saved state: the x87 image's control word and status word (its
// register stack empty: every tag "empty"), and FPCR and FPSR themselves.
void fnsave(FpState* state) {
  std::memset(state, 0, sizeof *state);
  std::uint16_t cw = fstcw();
  std::uint16_t sw = status_word();
  state->image[0] = static_cast<std::uint8_t>(cw & 0xFF);
  state->image[1] = static_cast<std::uint8_t>(cw >> 8);
  set_saved_status_word(*state, sw);
  state->image[8] = 0xFF;
  state->image[9] = 0xFF;
  state->mxcsr = static_cast<std::uint32_t>(read_fpcr());
  state->x87_flags = 0;
  state->sse_flags = sw;
  // Reinitialised, as by the save instruction: every exception masked,
  // rounding to nearest, no flag raised.
  write_fpcr(read_fpcr() & ~(kFpcrEnables | kFpcrRMode));
  write_fpsr(read_fpsr() & ~kFpsrFlags);
}

void frstor(const FpState* state) {
  write_fpcr(state->mxcsr);
  std::uint16_t flags = saved_status_word(*state) & kStatusFlagBits;
  write_fpsr((read_fpsr() & ~kFpsrFlags) | fpsr_of_crt(crt_of_x87(flags)));
}

}  // namespace plat
