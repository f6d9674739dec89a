// Going on after a floating-point trap: which exception trapped, and the
// masked result of the x87 instruction that raised it.
#include "platform/fp_trap.h"

#include <cstring>

#include "platform/fpu.h"

namespace plat::fp_trap {

namespace {

constexpr std::size_t kCw = 0, kSw = 2, kTag = 4, kMxcsr = 24, kSt = 32, kStSlot = 16;
constexpr std::uint16_t kX87Pc = 0x0300;
constexpr std::uint16_t kX87Rc = 0x0C00;
constexpr int kX87RcShift = 10;
constexpr std::uint16_t kErrorSummary = 0x0080;
constexpr std::uint16_t kBusy = 0x8000;
constexpr std::uint16_t kTop = 0x3800;
constexpr int kTopShift = 11;
constexpr int kMxcsrMaskShift = 7;

std::uint16_t get16(const std::uint8_t* image, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, image + at, sizeof v);
  return v;
}
void put16(std::uint8_t* image, std::size_t at, std::uint16_t v) { std::memcpy(image + at, &v, sizeof v); }
std::uint32_t get32(const std::uint8_t* image, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, image + at, sizeof v);
  return v;
}
void put32(std::uint8_t* image, std::size_t at, std::uint32_t v) { std::memcpy(image + at, &v, sizeof v); }

// A trap: the exception bit behind it and the C run-time's code for it.
struct Trap {
  std::uint16_t bit;
  int code;
};

// The exceptions in the order the unit gives them priority, with the C
// run-time's code for each.
constexpr Trap kByPriority[] = {
    {kInvalid, kFpeInvalid},     {kZeroDivide, kFpeZeroDivide}, {kOverflow, kFpeOverflow},
    {kUnderflow, kFpeUnderflow}, {kDenormal, kFpeDenormal},     {kInexact, kFpeInexact},
};

// ---- the instruction that raised the exception ----
//
// The SSE unit traps on the instruction that raised the exception and
// leaves its destination alone: with the exception masked, running that
// instruction again gives the masked result. The x87 unit reports an
// exception only at its next floating-point instruction, and the saved
// state names the instruction that raised it. For an exception found before
// computing (invalid, zero divide, denormal operand) and for a store to
// memory, the raising instruction changed nothing: when it lies right
// before the reporting one, the thread resumes at it. An inexact result is
// already the masked one. For an overflow or underflow the x87 has written a
// result with its exponent wrapped by 24576 into a register: that register
// receives the masked result instead.

constexpr int kExponentWrap = 24576;

// An x87 instruction: its length, opcode byte (D8..DF) and ModRM.
struct X87Instruction {
  std::size_t length;
  std::uint8_t opcode;
  std::uint8_t modrm;
};

// Decodes the x87 instruction in the size bytes at code. False when they
// do not hold a whole one.
bool decode_x87(const std::uint8_t* code, std::size_t size, X87Instruction& insn) {
  constexpr bool kRex = sizeof(void*) == 8;  // 0x40..0x4F are prefixes in 64-bit code only
  std::size_t i = 0;
  while (i < 15 && i < size) {
    std::uint8_t b = code[i];
    bool legacy = b == 0x66 || b == 0x67 || b == 0xF2 || b == 0xF3 || b == 0x2E || b == 0x36 ||
                  b == 0x3E || b == 0x26 || b == 0x64 || b == 0x65;
    if (!legacy && !(kRex && (b & 0xF0) == 0x40)) break;
    ++i;
  }
  if (i >= 15 || i + 2 > size || code[i] < 0xD8 || code[i] > 0xDF) return false;
  insn.opcode = code[i];
  insn.modrm = code[i + 1];
  std::size_t n = i + 2;
  unsigned mod = insn.modrm >> 6, rm = insn.modrm & 7;
  if (mod != 3) {
    if (rm == 4) {
      if (n >= size) return false;
      std::uint8_t sib = code[n++];
      if (mod == 0 && (sib & 7) == 5) n += 4;
    }
    if (mod == 0 && rm == 5) n += 4;  // an absolute or RIP-relative address
    if (mod == 1) n += 1;
    if (mod == 2) n += 4;
  }
  insn.length = n;
  return true;
}

bool stores_to_memory(const X87Instruction& insn) {
  unsigned mod = insn.modrm >> 6, reg = (insn.modrm >> 3) & 7;
  if (mod == 3) return false;
  // fst/fstp m32 and m64, fist/fistp and fisttp of every width, fbstp.
  switch (insn.opcode) {
    case 0xD9: return reg == 2 || reg == 3;
    case 0xDD: return reg == 1 || reg == 2 || reg == 3;
    case 0xDB: return reg == 1 || reg == 2 || reg == 3;
    case 0xDF: return reg == 1 || reg == 2 || reg == 3 || reg == 6 || reg == 7;
    default: return false;
  }
}

// The register (index from the top of the stack, after the instruction)
// that holds an arithmetic instruction's result, or -1.
int result_register(const X87Instruction& insn) {
  unsigned mod = insn.modrm >> 6, rm = insn.modrm & 7;
  switch (insn.opcode) {
    case 0xD8: case 0xDA: return 0;
    case 0xDC: return mod == 3 ? static_cast<int>(rm) : 0;
    case 0xDE: return mod == 3 ? static_cast<int>(rm) - 1 : 0;  // the "p" forms pop
    case 0xD9:
      if (insn.modrm == 0xFD) return 0;                          // fscale
      if (insn.modrm == 0xF1 || insn.modrm == 0xF9) return 0;    // fyl2x, fyl2xp1 pop
      return -1;
    default: return -1;
  }
}

long double read_register(const std::uint8_t* image, int st) {
  long double v = 0;
  std::memcpy(&v, image + kSt + kStSlot * st, 10);
  return v;
}

void write_register(std::uint8_t* image, int st, long double v) {
  std::memcpy(image + kSt + kStSlot * st, &v, 10);
}

// The masked response to an overflow: an infinity, or the largest finite
// value of the precision, by the rounding direction and the sign.
long double masked_overflow(bool negative, std::uint16_t cw) {
  unsigned rc = (cw & kX87Rc) >> kX87RcShift;  // 0 nearest, 1 down, 2 up, 3 toward zero
  bool to_infinity = rc == 0 || (rc == 1 && negative) || (rc == 2 && !negative);
  std::uint8_t bits[10] = {};
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  if (to_infinity) {
    significand = std::uint64_t{1} << 63;
    sign_exponent = 0x7FFF;
  } else {
    static constexpr int kPrecisionBits[4] = {24, 64, 53, 64};
    int p = kPrecisionBits[(cw & kX87Pc) >> 8];
    significand = ~std::uint64_t{0} << (64 - p);
    sign_exponent = 0x7FFE;
  }
  if (negative) sign_exponent |= 0x8000;
  std::memcpy(bits, &significand, 8);
  std::memcpy(bits + 8, &sign_exponent, 2);
  long double v = 0;
  std::memcpy(&v, bits, 10);
  return v;
}

// The masked response to an underflow: the wrapped result scaled back, so
// that it rounds into the denormal range, in the thread's rounding direction.
long double masked_underflow(long double wrapped, std::uint16_t cw) {
  std::uint16_t scaling_cw = static_cast<std::uint16_t>(cw | kAll);
  std::uint16_t saved;
  long double scale = -kExponentWrap;
  long double result;
  asm volatile("fnstcw %0" : "=m"(saved));
  asm volatile("fldcw %0" : : "m"(scaling_cw));
  asm volatile("fscale" : "=t"(result) : "0"(wrapped), "u"(scale));
  asm volatile("fnclex; fldcw %0" : : "m"(saved));
  return result;
}

// Whether a store to memory pops the register stack (fstp, fistp, fisttp,
// fbstp).
bool store_pops(const X87Instruction& insn) {
  unsigned reg = (insn.modrm >> 3) & 7;
  if (insn.opcode == 0xDF) return reg == 1 || reg == 3 || reg == 6 || reg == 7;
  return reg == 1 || reg == 3;
}

// A store whose exception the x87 reported instructions later: what it
// stored has been used by then, and writing the destination now could hit
// memory that belongs to others since. Its pop is done, so that the
// register stack stays balanced.
void pop_late(std::uint8_t* image) {
  std::uint16_t sw = get16(image, kSw);
  unsigned top = (sw & kTop) >> kTopShift;
  std::memmove(image + kSt, image + kSt + kStSlot, 7 * kStSlot);
  image[kTag] = static_cast<std::uint8_t>(image[kTag] & ~(1u << top));
  put16(image, kSw, static_cast<std::uint16_t>((sw & ~kTop) | (((top + 1) & 7) << kTopShift)));
}

Trap classify(std::uint16_t reported, std::uint16_t unmasked) {
  for (const Trap& t : kByPriority)
    if (t.bit & reported & unmasked) return t;
  for (const Trap& t : kByPriority)
    if (t.bit & reported) return t;
  for (const Trap& t : kByPriority)
    if (t.bit & unmasked) return t;
  return {kAll, kFpeInvalid};
}

void resume_x87(std::uint8_t* image, std::uintptr_t raising, std::uintptr_t* resume_at, const Trap& trap,
                CodeReader read_code) {
  std::uintptr_t reporting = *resume_at;
  X87Instruction insn{};
  std::uint8_t code[24];
  std::size_t n = read_code(raising, reporting, code, sizeof code);
  if (n == 0 || !decode_x87(code, n, insn)) return;
  bool before_computing = trap.code == kFpeInvalid || trap.code == kFpeZeroDivide || trap.code == kFpeDenormal;
  if ((before_computing || stores_to_memory(insn)) && raising + insn.length == reporting) {
    *resume_at = raising;
    return;
  }
  if (stores_to_memory(insn)) {
    if (store_pops(insn)) pop_late(image);
    return;
  }
  if (before_computing) return;
  if (trap.code != kFpeOverflow && trap.code != kFpeUnderflow) return;
  int reg = result_register(insn);
  if (reg < 0 || reg > 7) return;
  long double wrapped = read_register(image, reg);
  std::uint16_t cw = get16(image, kCw);
  long double masked = trap.code == kFpeOverflow ? masked_overflow(wrapped < 0, cw) : masked_underflow(wrapped, cw);
  write_register(image, reg, masked);
  if (trap.code == kFpeOverflow) put16(image, kSw, static_cast<std::uint16_t>(get16(image, kSw) | kInexact));
}

void mask(std::uint8_t* image, bool simd, std::uint16_t bit, std::uint16_t unmasked) {
  if (!(bit & unmasked)) bit = unmasked ? unmasked : kAll;
  std::uint16_t cw = static_cast<std::uint16_t>(get16(image, kCw) | bit);
  put16(image, kCw, cw);
  put32(image, kMxcsr, get32(image, kMxcsr) | (std::uint32_t{bit} << kMxcsrMaskShift));
  std::uint16_t sw = get16(image, kSw);
  if (!simd && (sw & ~cw & kAll) == 0)
    put16(image, kSw, static_cast<std::uint16_t>(sw & ~(kErrorSummary | kBusy)));
}

}  // namespace

std::uint16_t pending(const std::uint8_t* image, bool simd) {
  if (simd) {
    std::uint32_t mx = get32(image, kMxcsr);
    return static_cast<std::uint16_t>(mx & ~(mx >> kMxcsrMaskShift) & kAll);
  }
  return static_cast<std::uint16_t>(get16(image, kSw) & ~get16(image, kCw) & kAll);
}

void go_on(std::uint8_t* image, bool simd, std::uint16_t reported, std::uintptr_t raising,
           std::uintptr_t* resume_at, CodeReader read_code, void (*call)(int code)) {
  std::uint16_t unmasked = pending(image, simd);
  Trap trap = classify(reported, unmasked);
  call(trap.code);
  if (!simd) resume_x87(image, raising, resume_at, trap, read_code);
  mask(image, simd, trap.bit, unmasked);
}

}  // namespace plat::fp_trap
