// IEEE_HANDLER: procedures of the program attached to IEEE exceptions, and
// the SIGFPE handler that calls them.
#include "fpu/ieee_handler.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dravport.h"
#include "fpu/exceptions.h"
#include "frame/abi.h"
#include "platform/errors.h"
#include "platform/fpu.h"

namespace dravport::fpu {

namespace {

using Procedure = void (*)(std::int32_t sig, std::int32_t code);

// The handler table: one slot for each exception word, in the order of
// kExceptionWords. A slot holds a procedure's address, or 0 or 1 for "no
// procedure". Process-wide; a slot is written only by set and clear.
constexpr int kSlots = static_cast<int>(std::size(kExceptionWords));
std::atomic<std::intptr_t> slots[kSlots];

constexpr int kAll = 5;
constexpr int kCommon = 6;
constexpr int kDivision = 1;
constexpr int kOverflow = 3;
constexpr int kInvalid = 4;

// The trap-mask bits (C run-time control word) of a slot: those of the
// exception word, and for "all" the denormal exception as well.
std::uint32_t trap_bits(int slot) {
  std::uint32_t bits = kExceptionWords[slot].mask_bits;
  return slot == kAll ? bits | plat::kEmDenormal : bits;
}

// The exception codes that SIGFPE delivers, in the order they are tested,
// and the slot each one calls.
struct Delivered {
  int code;
  int slot;
};
constexpr Delivered kDelivered[] = {
    {plat::kFpeInexact, 0},   {plat::kFpeUnderflow, 2}, {plat::kFpeOverflow, 3},
    {plat::kFpeZeroDivide, 1}, {plat::kFpeInvalid, 4},
};

// Stores value in slot and in the slots the slot's word stands for.
void store(int slot, std::intptr_t value) {
  slots[slot].store(value);
  if (slot == kAll) {
    for (std::atomic<std::intptr_t>& s : slots) s.store(value);
  } else if (slot == kCommon) {
    for (int s : {kInvalid, kDivision, kOverflow}) slots[s].store(value);
  }
}

// A word as IEEE_HANDLER reads it: a zero-filled heap copy (length + 1 bytes)
// in lower case, up to the first blank or the length. Null when there is no
// memory. An omitted argument gives the empty word.
char* lower_word(const char* text, abi::charlen length) {
  abi::charlen n = (abi::present_char(text, length) && text != nullptr) ? length : 0;
  if (n == static_cast<abi::charlen>(-1)) return nullptr;
  char* word = static_cast<char*>(std::calloc(1, n + 1));
  if (word == nullptr) return nullptr;
  for (abi::charlen i = 0; i < n && text[i] != ' '; ++i)
    word[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  return word;
}

std::intptr_t set(int slot, std::intptr_t handler) {
  std::uint32_t bits = trap_bits(slot);
  if (handler == 0 || handler == 1) {
    plat::_controlfp(bits, bits);
  } else if (handler == -1) {
    plat::abort();
  } else {
    plat::_controlfp(0, bits);
  }
  std::intptr_t old = slots[slot].load();
  store(slot, handler);
  plat::signal(plat::kSIGFPE, general_handler);
  return old;
}

std::intptr_t clear(int slot) {
  std::uint32_t bits = trap_bits(slot);
  plat::_controlfp(bits, bits);
  std::intptr_t old = slots[slot].load();
  store(slot, 0);
  plat::signal(plat::kSIGFPE, general_handler);
  return old;
}

}  // namespace

void general_handler(int sig, int code) {
  // The action returns to the default before each call: install again, so
  // that the next trap (of another exception, or on another thread) comes
  // here too rather than ending the process.
  plat::signal(plat::kSIGFPE, general_handler);
  if (sig != plat::kSIGFPE) {
    std::printf("ieee_handler () / general_handler () ERROR: sig = %x not SIGFPE\n", sig);
    std::fflush(stdout);
  }
  for (const Delivered& d : kDelivered) {
    if (d.code != code) continue;
    std::intptr_t procedure = slots[d.slot].load();
    // 0 and 1 attach no procedure: the exception goes on as masked.
    if (procedure != 0 && procedure != 1) reinterpret_cast<Procedure>(procedure)(plat::kSIGFPE, code);
    return;
  }
  std::printf("ieee_handler () / general_handler () ERROR: num = %x not valid\n", code);
  std::fflush(stdout);
}

}  // namespace dravport::fpu

DRAVPORT_ENTRY std::intptr_t IEEE_HANDLER(const char* action, const char* exception, std::intptr_t handler,
                                          dravport::abi::charlen action_len,
                                          dravport::abi::charlen exception_len) {
  using namespace dravport::fpu;
  char* a = lower_word(action, action_len);
  char* e = lower_word(exception, exception_len);
  if (a == nullptr || e == nullptr) {
    std::free(a);
    std::free(e);
    plat::set_errno(plat::kENOMEM);
    return plat::kENOMEM;
  }
  int slot = exception_index(e);
  std::intptr_t result = 0;
  if (slot >= 0) {
    if (std::strcmp(a, "get") == 0) {
      result = slots[slot].load();
    } else if (std::strcmp(a, "set") == 0) {
      result = set(slot, handler);
    } else if (std::strcmp(a, "clear") == 0) {
      result = clear(slot);
    }
  }
  std::free(a);
  std::free(e);
  return result;
}
