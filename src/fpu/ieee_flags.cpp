// IEEE_FLAGS: the rounding direction, rounding precision, accrued exception
// flags and trap masks of the calling thread, read and changed through
// three words.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "dravport.h"
#include "fpu/exceptions.h"
#include "frame/abi.h"
#include "platform/fpu.h"

namespace {

using dravport::abi::charlen;
using dravport::fpu::exception_index;
using dravport::fpu::kExceptionWords;
using dravport::fpu::kSingleExceptions;

// A word as IEEE_FLAGS reads it: the argument up to its first blank, its
// first zero byte or its length. Words are read into 20-byte buffers, so a
// first word of 20 characters or more matches no keyword: reading stops at
// 20 characters, and no keyword is that long.
std::string_view first_word(const char* text, charlen length) {
  if (!dravport::abi::present_char(text, length) || text == nullptr) return {};
  constexpr std::size_t kBuffer = 20;
  std::size_t n = 0;
  while (n < length && n < kBuffer && text[n] != ' ' && text[n] != '\0') ++n;
  return {text, n};
}

struct Named {
  std::string_view name;
  std::uint32_t crt;  // the C run-time control-word value
  std::int32_t code;  // the x87 field value, returned by get
};

// Rounding directions and precisions, in the order the words are tested.
constexpr Named kDirections[] = {
    {"nearest", plat::kRcNear, 0},
    {"tozero", plat::kRcChop, 3},
    {"negative", plat::kRcDown, 1},
    {"positive", plat::kRcUp, 2},
};
constexpr Named kPrecisions[] = {
    {"extended", plat::kPc64, 3},
    {"double", plat::kPc53, 2},
    {"single", plat::kPc24, 0},
};

template <std::size_t N>
const Named* find_word(const Named (&table)[N], std::string_view word) {
  for (const Named& n : table)
    if (n.name == word) return &n;
  return nullptr;
}

template <std::size_t N>
const Named* find_value(const Named (&table)[N], std::uint32_t crt) {
  for (const Named& n : table)
    if (n.crt == crt) return &n;
  return nullptr;
}

// Raises or lowers exception flags (x87 status-word bits) by rewriting the
// saved floating-point state; no arithmetic is done.
void change_flags(std::uint16_t bits, bool raise) {
  plat::FpState state;
  plat::fnsave(&state);
  std::uint16_t sw = plat::saved_status_word(state);
  sw = raise ? static_cast<std::uint16_t>(sw | bits) : static_cast<std::uint16_t>(sw & ~bits);
  plat::set_saved_status_word(state, sw);
  plat::frstor(&state);
}

// The accrued flags as the C run-time reports them, and the x87 status-word
// bit for each, in the order that picks the leading exception.
struct FlagName {
  std::uint32_t crt;
  std::uint32_t status_bit;
  std::string_view name;
};
constexpr FlagName kLeadingOrder[] = {
    {plat::kSwInvalid, 0x01, "invalid"},     {plat::kSwOverflow, 0x08, "overflow"},
    {plat::kSwZeroDivide, 0x04, "division"}, {plat::kSwUnderflow, 0x10, "underflow"},
    {plat::kSwInexact, 0x20, "inexact"},
};

std::int32_t get_exception(std::string_view in, std::string_view& out_name) {
  std::uint32_t status = plat::_statusfp();
  std::int32_t result = 0;
  out_name = "no exception";
  bool leading_found = false;
  for (const FlagName& f : kLeadingOrder) {
    if (!(status & f.crt)) continue;
    result |= static_cast<std::int32_t>(f.status_bit);
    if (!leading_found) out_name = f.name;
    leading_found = true;
  }
  int i = exception_index(in);
  if (i >= 0 && i < kSingleExceptions && (result & static_cast<std::int32_t>(kExceptionWords[i].status_bits)))
    out_name = kExceptionWords[i].name;
  return result;
}

std::int32_t get(std::string_view mode, std::string_view in, std::string_view& out_name) {
  if (mode == "direction") {
    const Named* d = find_value(kDirections, plat::_controlfp(0, 0) & plat::kMcwRc);
    out_name = d->name;
    return d->code;
  }
  if (mode == "precision") {
    std::uint32_t field = plat::_controlfp(0, 0) & plat::kMcwPc;
    const Named* p = find_value(kPrecisions, field);
    if (p == nullptr) {
      std::fprintf(stderr, "ieee_flags () internal error: precision = %x\n", field);
      return -1;
    }
    out_name = p->name;
    return p->code;
  }
  if (mode == "exception") return get_exception(in, out_name);
  if (mode == "mask") return static_cast<std::int32_t>(plat::_controlfp(0, 0) & 0x1F);
  out_name = "mode not available";
  return 0;
}

std::int32_t set(std::string_view mode, std::string_view in) {
  if (mode == "direction" || mode == "precision") {
    bool direction = mode == "direction";
    const Named* n = direction ? find_word(kDirections, in) : find_word(kPrecisions, in);
    if (n == nullptr) return 1;
    plat::_controlfp(n->crt, direction ? plat::kMcwRc : plat::kMcwPc);
    return 0;
  }
  int i = exception_index(in);
  if (mode == "exception") {
    if (i >= 0) change_flags(static_cast<std::uint16_t>(kExceptionWords[i].status_bits), true);
    return 0;
  }
  if (mode == "mask") {
    // Enables the traps of the named exceptions.
    if (i >= 0) plat::_controlfp(0, kExceptionWords[i].mask_bits);
    return 0;
  }
  return 1;
}

void clear(std::string_view mode, std::string_view in) {
  if (mode == "direction") {
    plat::_controlfp(plat::kRcNear, plat::kMcwRc);
  } else if (mode == "precision") {
    plat::_controlfp(plat::kPc64, plat::kMcwPc);
  } else if (mode == "exception") {
    int i = exception_index(in);
    if (i >= 0) change_flags(static_cast<std::uint16_t>(kExceptionWords[i].status_bits), false);
  } else if (mode == "mask") {
    plat::_controlfp(0x1F, 0x1F);
  }
}

}  // namespace

DRAVPORT_ENTRY std::int32_t IEEE_FLAGS(const char* action, const char* mode, const char* in, char* out,
                                       charlen action_len, charlen mode_len, charlen in_len,
                                       charlen out_len) {
  bool have_out = dravport::abi::present_char(out, out_len) && out != nullptr;
  if (have_out) std::memset(out, ' ', out_len);
  std::string_view a = first_word(action, action_len);
  std::string_view m = first_word(mode, mode_len);
  std::string_view i = first_word(in, in_len);
  std::string_view name;
  std::int32_t result = 0;
  if (a == "get") {
    result = get(m, i, name);
  } else if (a == "set") {
    result = set(m, i);
  } else if (a == "clear") {
    clear(m, i);
  } else if (a == "clearall") {
    plat::_clearfp();
    plat::_controlfp(0x1F, 0x1F | plat::kMcwRc | plat::kMcwPc);
  }
  if (have_out && !name.empty()) dravport::abi::store_blank_filled(out, out_len, name.data(), name.size());
  return result;
}
