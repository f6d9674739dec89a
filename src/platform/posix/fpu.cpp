// The floating-point unit on x86_64 Linux: the x87 unit and the SSE unit's
// MXCSR, kept in step, and SIGFPE with the C run-time's exception codes.
#include "platform/fpu.h"

#include <signal.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/errors.h"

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
constexpr std::uint16_t kX87ErrorSummary = 0x0080;
constexpr std::uint16_t kX87Busy = 0x8000;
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

// ---- SIGFPE -----------------------------------------------------------------------

namespace {

constexpr std::uintptr_t kIgnValue = 1;
constexpr std::uintptr_t kErrValue = ~std::uintptr_t{0};

// The handler the C run-time would call; null is the default action.
std::atomic<FpeHandler> installed{nullptr};

// The x86 trap number of an x87 floating-point error (the other floating-
// point trap is the SSE unit's).
constexpr long kTrapX87 = 16;

// The kernel's reasons for a floating-point trap, the exception bit
// (x87/MXCSR layout) behind each, and the C run-time's code for it, in the
// order the unit gives them priority. The kernel reports a denormal operand
// as an underflow: the unit's own flags tell the two apart.
struct TrapKind {
  int si_code;
  std::uint16_t bit;
  int code;
};
constexpr TrapKind kTrapKinds[] = {
    {FPE_FLTINV, 0x01, kFpeInvalid},   {FPE_FLTDIV, 0x04, kFpeZeroDivide},
    {FPE_FLTOVF, 0x08, kFpeOverflow},  {FPE_FLTUND, 0x10, kFpeUnderflow},
    {FPE_FLTUND, 0x02, kFpeDenormal},  {FPE_FLTRES, 0x20, kFpeInexact},
};

// The unmasked raised exceptions of the unit that trapped.
std::uint16_t pending(const ucontext_t* uc, bool simd) {
  const auto* fp = uc->uc_mcontext.fpregs;
  if (simd) return static_cast<std::uint16_t>(fp->mxcsr & ~(fp->mxcsr >> kMxcsrMaskShift) & kMxcsrFlags);
  return static_cast<std::uint16_t>(fp->swd & ~fp->cwd & kX87Exceptions);
}

// The trap's kind, from the kernel's reason and the unit's unmasked flags.
TrapKind classify(int si_code, std::uint16_t unmasked) {
  const TrapKind* by_reason = nullptr;
  for (const TrapKind& k : kTrapKinds) {
    if (k.si_code != si_code) continue;
    if (k.bit & unmasked) return k;
    if (!by_reason) by_reason = &k;
  }
  if (by_reason) return *by_reason;
  for (const TrapKind& k : kTrapKinds)
    if (k.bit & unmasked) return k;
  return {si_code, kX87Exceptions, kFpeInvalid};
}

// Masks the exception in the interrupted thread's saved state, in both
// units. If the reported exception is not one the unit has unmasked, every
// raised unmasked one is masked: each trap masks at least one more
// exception, so an instruction cannot trap forever.
void mask_in_context(ucontext_t* uc, bool simd, std::uint16_t bit, std::uint16_t unmasked) {
  auto* fp = uc->uc_mcontext.fpregs;
  if (!(bit & unmasked)) bit = unmasked ? unmasked : kX87Exceptions;
  fp->cwd = static_cast<std::uint16_t>(fp->cwd | bit);
  fp->mxcsr |= std::uint32_t{bit} << kMxcsrMaskShift;
  if (!simd && (fp->swd & ~fp->cwd & kX87Exceptions) == 0)
    fp->swd = static_cast<std::uint16_t>(fp->swd & ~(kX87ErrorSummary | kX87Busy));
}

// ---- resuming after an x87 trap ----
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

// An x87 instruction at code: its length, opcode byte (D8..DF) and ModRM.
struct X87Instruction {
  std::size_t length;
  std::uint8_t opcode;
  std::uint8_t modrm;
};

// Decodes the x87 instruction in the size bytes at code. False when they
// do not hold a whole one.
bool decode_x87(const std::uint8_t* code, std::size_t size, X87Instruction& insn) {
  std::size_t i = 0;
  while (i < 15 && i < size) {
    std::uint8_t b = code[i];
    bool legacy = b == 0x66 || b == 0x67 || b == 0xF2 || b == 0xF3 || b == 0x2E || b == 0x36 ||
                  b == 0x3E || b == 0x26 || b == 0x64 || b == 0x65;
    if (!legacy && (b & 0xF0) != 0x40) break;  // 0x40..0x4F: REX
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
    if (mod == 0 && rm == 5) n += 4;  // RIP-relative
    if (mod == 1) n += 1;
    if (mod == 2) n += 4;
  }
  insn.length = n;
  return true;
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

long double read_register(const _libc_fpxreg& r) {
  long double v = 0;
  std::memcpy(&v, &r, 10);
  return v;
}

void write_register(_libc_fpxreg& r, long double v) { std::memcpy(&r, &v, 10); }

// The masked response to an overflow: an infinity, or the largest finite
// value of the precision, by the rounding direction and the sign.
long double masked_overflow(bool negative, std::uint16_t cw) {
  unsigned rc = (cw & kX87Rc) >> kX87RcShift;  // 0 nearest, 1 down, 2 up, 3 toward zero
  bool to_infinity = rc == 0 || (rc == 1 && negative) || (rc == 2 && !negative);
  struct {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
  } bits{};
  if (to_infinity) {
    bits.significand = std::uint64_t{1} << 63;
    bits.sign_exponent = 0x7FFF;
  } else {
    static constexpr int kPrecisionBits[4] = {24, 64, 53, 64};
    int p = kPrecisionBits[(cw & kX87Pc) >> 8];
    bits.significand = ~std::uint64_t{0} << (64 - p);
    bits.sign_exponent = 0x7FFE;
  }
  if (negative) bits.sign_exponent |= 0x8000;
  long double v = 0;
  std::memcpy(&v, &bits, 10);
  return v;
}

// The masked response to an underflow: the wrapped result scaled back, so
// that it rounds into the denormal range, in the thread's rounding direction.
long double masked_underflow(long double wrapped, std::uint16_t cw) {
  std::uint16_t scaling_cw = static_cast<std::uint16_t>(cw | kX87Exceptions);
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
void pop_late(_libc_fpstate* fp) {
  unsigned top = (fp->swd >> 11) & 7;
  for (int i = 0; i < 7; ++i) fp->_st[i] = fp->_st[i + 1];
  fp->ftw = static_cast<std::uint16_t>(fp->ftw & ~(1u << top));
  fp->swd = static_cast<std::uint16_t>((fp->swd & ~0x3800) | (((top + 1) & 7) << 11));
}

// Makes the interrupted thread go on with the masked result of the x87
// instruction that raised the exception.
void resume_x87(ucontext_t* uc, const TrapKind& trap) {
  auto* fp = uc->uc_mcontext.fpregs;
  auto raising = static_cast<std::uintptr_t>(fp->rip);
  auto reporting = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  X87Instruction insn{};
  std::uint8_t code[24];
  std::size_t n = read_code(raising, reporting, code, sizeof code);
  if (n == 0 || !decode_x87(code, n, insn)) return;
  bool before_computing = trap.code == kFpeInvalid || trap.code == kFpeZeroDivide || trap.code == kFpeDenormal;
  if ((before_computing || stores_to_memory(insn)) && raising + insn.length == reporting) {
    uc->uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(raising);
    return;
  }
  if (stores_to_memory(insn)) {
    if (store_pops(insn)) pop_late(fp);
    return;
  }
  if (before_computing) return;
  if (trap.code != kFpeOverflow && trap.code != kFpeUnderflow) return;
  int reg = result_register(insn);
  if (reg < 0 || reg > 7) return;
  long double wrapped = read_register(fp->_st[reg]);
  long double masked = trap.code == kFpeOverflow ? masked_overflow(wrapped < 0, fp->cwd)
                                                 : masked_underflow(wrapped, fp->cwd);
  write_register(fp->_st[reg], masked);
  if (trap.code == kFpeOverflow) fp->swd = static_cast<std::uint16_t>(fp->swd | 0x20);  // inexact too
}

void set_default_action() {
  installed.store(nullptr);
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

void on_sigfpe(int, siginfo_t* info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  FpeHandler handler = installed.load();
  if (info->si_code <= 0) {
    // Sent by a program (kill, raise): no exception behind it.
    if (handler == nullptr) {
      set_default_action();
      raise(SIGFPE);  // blocked until this handler returns; then it ends the process
    } else if (reinterpret_cast<std::uintptr_t>(handler) != kIgnValue) {
      set_default_action();
      handler(kSIGFPE, kFpeExplicitGen);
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
  std::uint16_t unmasked = pending(uc, simd);
  TrapKind trap = classify(info->si_code, unmasked);
  if (reinterpret_cast<std::uintptr_t>(handler) != kIgnValue) {
    set_default_action();
    handler(kSIGFPE, trap.code);
  }
  if (!simd) resume_x87(uc, trap);
  mask_in_context(uc, simd, trap.bit, unmasked);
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
