// Environment variables: the C run-time's table (GETENV) and the Win32
// process environment (GETENVQQ, SETENVQQ, SCANENV and its matcher).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "dravport.h"
#include "files/fortran_strings.h"
#include "frame/abi.h"
#include "frame/lib_err.h"
#include "platform/environment.h"
#include "platform/errors.h"
#include "rt/rt.h"

namespace {

using dravport::abi::charlen;

bool is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }

void to_upper(char* s) {
  for (; *s; ++s)
    if (is_lower(static_cast<unsigned char>(*s))) *s = static_cast<char>(*s - 32);
}

void to_lower(char* s) {
  for (; *s; ++s)
    if (is_upper(static_cast<unsigned char>(*s))) *s = static_cast<char>(*s + 32);
}

void blank(char* out, charlen len) {
  if (out != nullptr && len > 0) std::memset(out, ' ', len);
}

// ---- SCANENV's enumeration --------------------------------------------------

constexpr std::size_t kPatternMax = 31;   // bytes of the pattern
constexpr std::size_t kNameMax = 31;      // bytes of a matched name
constexpr std::size_t kValueMax = 253;    // bytes of a matched value
constexpr std::size_t kEntryMax = 255;    // bytes of an environment string examined
constexpr int kTableMax = 20;             // matches kept

struct Match {
  char name[kNameMax + 1];
  char value[kValueMax + 1];
};

struct Enumeration {
  char pattern[kPatternMax + 1] = {};
  Match table[kTableMax] = {};
  int count = 0;
  int order[kTableMax] = {};
  int next = 1;  // 1-based position in the order
};

Enumeration scan;
std::mutex scan_lock;

// Gives the environment block back however its owner goes.
struct FreeEnvironmentBlock {
  void operator()(char* block) const { plat::FreeEnvironmentStringsA(block); }
};

// Walks the environment and fills the table with the strings that begin
// with the pattern (in any case variant NT_resolve accepts), in ascending
// order of name.
void build_matches(Enumeration& e) {
  char* block = plat::GetEnvironmentStringsA();
  if (block == nullptr) return;
  std::unique_ptr<char, FreeEnvironmentBlock> frees(block);
  const std::size_t m = std::strlen(e.pattern);
  for (const char* s = block; *s != '\0' && e.count < kTableMax; s += std::strlen(s) + 1) {
    char original[kEntryMax + 1], entry[kEntryMax + 1], before[kEntryMax + 1], after[kEntryMax + 1];
    std::size_t n = ::strnlen(s, kEntryMax);
    std::memcpy(original, s, n);
    original[n] = '\0';
    std::memcpy(entry, original, n + 1);
    if (NT_resolve(entry, before, e.pattern, after) != 0 || before[0] != '\0') continue;
    char rest[kEntryMax + 1], value[kEntryMax + 1];
    if (rt::s_resolve(after, rest, "=", value) != 0) continue;
    // The name keeps the pattern's letters; the rest of the name and the
    // value are the variable's own, not the case variant that matched.
    std::size_t rest_len = std::strlen(rest);
    rest[0] = '\0';
    std::strncat(rest, original + m, rest_len);
    const char* name = rt::s_concat(e.pattern, rest);
    if (std::strlen(name) > kNameMax) continue;
    Match& slot = e.table[e.count];
    std::strcpy(slot.name, name);
    std::strncpy(slot.value, original + m + rest_len + 1, kValueMax);
    slot.value[kValueMax] = '\0';
    e.order[e.count] = e.count;
    ++e.count;
  }
  frees.reset();
  std::stable_sort(e.order, e.order + e.count, [&](int a, int b) {
    return std::strcmp(e.table[a].name, e.table[b].name) < 0;
  });
}

}  // namespace

namespace unguarded {
// The longest name GETENV copies on the stack.
constexpr charlen kShortName = 255;

void GETENV(const char* name, char* value, charlen name_len, charlen value_len) {
  // The name ends at its first blank.
  charlen name_end = 0;
  while (name_end < name_len && name[name_end] != ' ') ++name_end;
  if (dravport::abi::cut_by_zero(name, name_end)) {
    plat::set_errno(plat::kEINVAL);
    blank(value, value_len);
    return;
  }
  // The name's copy, zero-terminated: on the stack where it is short (as
  // nearly every name is), else in a block of its own.
  char short_key[kShortName + 1];
  dravport::files::CharBlock long_key;
  char* key = short_key;
  if (name_end > kShortName) {
    long_key = dravport::files::allocate(name_end + 1);
    if (long_key == nullptr) return;
    key = long_key.get();
  }
  std::memcpy(key, name, name_end);
  key[name_end] = '\0';
  // The value goes straight into VALUE where it fits with a zero, which the
  // blanks then cover.
  std::size_t required = 0;
  if (plat::getenv_s(&required, value, value_len, key) == 0) {
    if (required == 0) dravport::lib_err(dravport::kErrInvalidValue);
    std::memset(value + (required - 1), ' ', value_len - (required - 1));
    return;
  }
  // Exactly as long as VALUE, or longer.
  const char* found = plat::getenv(key);
  long_key.reset();
  if (found == nullptr) dravport::lib_err(dravport::kErrInvalidValue);
  std::size_t n = std::strlen(found);
  if (n > value_len) dravport::lib_err(dravport::kErrTruncated);
  dravport::abi::store_blank_filled(value, value_len, found, n);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t GETENVQQ(const char* name, char* value, charlen name_len, charlen value_len) {
  dravport::files::CharBlock key = dravport::files::trim_to_cstring(name, name_len);
  if (key == nullptr) return 0;
  to_upper(key.get());
  std::uint32_t needed = plat::GetEnvironmentVariableA(key.get(), nullptr, 0);
  if (needed == 0) {
    plat::set_errno(plat::kENOENT);
    blank(value, value_len);
    return 0;
  }
  auto size = static_cast<std::uint32_t>(needed + dravport::files::kGrowthSlack);
  dravport::files::CharBlock buffer = dravport::files::allocate(size);
  if (buffer == nullptr) {
    blank(value, value_len);
    return 0;
  }
  std::uint32_t got = plat::GetEnvironmentVariableA(key.get(), buffer.get(), size);
  // 0 with a size of 1 is a variable whose value is empty; any other 0,
  // or a count that no longer fits, means the variable changed meanwhile.
  if ((got == 0 && needed != 1) || got >= size) {
    plat::set_errno(plat::kEINTR);
    blank(value, value_len);
    return 0;
  }
  plat::set_errno(0);
  dravport::files::copy_to_fortran(value, buffer.get(), value_len, got);
  return static_cast<std::int32_t>(got);
}
}  // namespace unguarded

namespace unguarded {
std::int32_t SETENVQQ(const char* varval, charlen varval_len) {
  dravport::files::CharBlock text = dravport::files::trim_to_cstring(varval, varval_len);
  if (text == nullptr) return 0;
  char* eq = std::strrchr(text.get(), '=');
  if (eq == nullptr) {
    plat::set_errno(plat::kEINVAL);
    return 0;
  }
  *eq = '\0';
  const char* new_value = eq + 1;
  to_upper(text.get());
  bool ok = plat::SetEnvironmentVariableA(text.get(), *new_value ? new_value : nullptr);
  plat::set_errno(ok ? 0 : plat::kEINVAL);
  return ok ? 1 : 0;
}
}  // namespace unguarded

// The first case variant of entry that contains pattern: all lower case,
// then, for each start position in turn, the runs of upper case that begin
// there and grow by one character at a time. Rather than trying each
// variant, it finds for every place where pattern occurs regardless of case
// the first run that makes it occur: the run must cover the pattern's
// upper-case letters and none of its lower-case ones, so it starts just
// after the last lower-case letter ahead of them (or at 0) and ends at the
// last upper-case letter.
DRAVPORT_ENTRY std::int32_t NT_resolve(char* entry, char* before, const char* pattern, char* after) {
  to_lower(entry);
  if (rt::s_resolve(entry, before, pattern, after) == 0) return 0;
  const std::size_t n = std::strlen(entry), m = std::strlen(pattern);
  const auto* p = reinterpret_cast<const unsigned char*>(pattern);
  std::size_t first_upper = m, last_upper = 0;
  for (std::size_t j = 0; j < m; ++j) {
    if (!is_upper(p[j])) continue;
    if (first_upper == m) first_upper = j;
    last_upper = j;
  }
  if (first_upper == m || m > n) return 1;
  for (std::size_t j = first_upper; j < last_upper; ++j)
    if (is_lower(p[j])) return 1;  // no single run gives this pattern
  std::size_t run_floor = 0;  // just after the last lower-case letter ahead of the run
  for (std::size_t j = 0; j < first_upper; ++j)
    if (is_lower(p[j])) run_floor = j + 1;

  // Every start and end grows with the place, so the first place where the
  // pattern occurs regardless of case gives the first run: one search of the
  // lowered pattern, not one comparison per place.
  char small[256];
  std::unique_ptr<char[]> large;
  char* lowered = small;
  if (m >= sizeof small) {
    large.reset(new (std::nothrow) char[m + 1]);
    lowered = large.get();
  }
  std::size_t q = n;
  if (lowered != nullptr) {
    for (std::size_t j = 0; j <= m; ++j) lowered[j] = static_cast<char>(is_upper(p[j]) ? p[j] + 32 : p[j]);
    if (rt::s_resolve(entry, before, lowered, after) != 0) return 1;
    q = std::strlen(before);
  } else {
    // No memory for the lowered pattern: the same search, place by place.
    for (std::size_t k = 0; k + m <= n && q == n; ++k) {
      std::size_t j = 0;
      while (j < m && static_cast<unsigned char>(entry[k + j]) == (is_upper(p[j]) ? p[j] + 32 : p[j])) ++j;
      if (j == m) q = k;
    }
    if (q == n) return 1;
  }
  const std::size_t best_start = run_floor ? q + run_floor : 0, best_end = q + last_upper;
  for (std::size_t i = best_start; i <= best_end; ++i)
    if (is_lower(static_cast<unsigned char>(entry[i]))) entry[i] = static_cast<char>(entry[i] - 32);
  return rt::s_resolve(entry, before, pattern, after) == 0 ? 0 : 1;
}

namespace unguarded {
void SCANENV(const char* pattern, char* name, char* value, charlen pattern_len,
                            charlen name_len, charlen value_len) {
  std::size_t first = 0, last = pattern ? pattern_len : 0;
  while (last - first > 1 && pattern[first] == ' ') ++first;
  while (last - first > 1 && pattern[last - 1] == ' ') --last;
  if (last > first && dravport::abi::cut_by_zero(pattern + first, last - first)) {
    plat::set_errno(plat::kEINVAL);
    blank(name, name_len);
    blank(value, value_len);
    return;
  }
  char wanted[kPatternMax + 1];
  std::size_t k = std::min(last - first, kPatternMax);
  if (k) std::memcpy(wanted, pattern + first, k);
  wanted[k] = '\0';

  // One walk at a time: the enumeration is the process's.
  std::lock_guard<std::mutex> g(scan_lock);
  if (std::strcmp(wanted, scan.pattern) != 0) {
    std::memcpy(scan.pattern, wanted, k + 1);
    scan.next = 1;
    scan.count = 0;
  }
  if (wanted[0] == '\0' || std::strcmp(wanted, " ") == 0) {
    blank(name, name_len);
    blank(value, value_len);
    return;
  }
  if (scan.count == 0) build_matches(scan);
  if (scan.count == 0) {
    blank(name, name_len);
    blank(value, value_len);
    return;
  }
  const Match& hit = scan.table[scan.order[scan.next - 1]];
  dravport::abi::store_blank_filled(name, name_len, hit.name, std::strlen(hit.name));
  dravport::abi::store_blank_filled(value, value_len, hit.value, std::strlen(hit.value));
  if (scan.next < scan.count) ++scan.next;
}
}  // namespace unguarded

// ---- the entry points: no C++ exception leaves them (frame/abi.h) ----------

DRAVPORT_ENTRY void GETENV(const char* name, char* value, charlen name_len, charlen value_len) {
  dravport::abi::guarded_call([&] { unguarded::GETENV(name, value, name_len, value_len); }, [&] {});
}

DRAVPORT_ENTRY std::int32_t GETENVQQ(const char* name, char* value, charlen name_len,
                                     charlen value_len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::GETENVQQ(name, value, name_len, value_len); },
      [&] { blank(value, value_len); });
}

DRAVPORT_ENTRY std::int32_t SETENVQQ(const char* varval, charlen varval_len) {
  return dravport::abi::guarded<std::int32_t>(
      0, [&] { return unguarded::SETENVQQ(varval, varval_len); });
}

DRAVPORT_ENTRY void SCANENV(const char* pattern, char* name, char* value, charlen pattern_len,
                            charlen name_len, charlen value_len) {
  dravport::abi::guarded_call(
      [&] { unguarded::SCANENV(pattern, name, value, pattern_len, name_len, value_len); },
      [&] {
        blank(name, name_len);
        blank(value, value_len);
      });
}
