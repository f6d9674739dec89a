// Multibyte strings compared by the rules of the user's locale, and
// converted to and from UTF-16 arrays in the console input code page.
#include <climits>
#include <cstdint>

#include "dravport.h"
#include "frame/abi.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/locale.h"
#include "rt/rt.h"

namespace {

using dravport::abi::charlen;
using dravport::abi::present;

int as_int(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

// The comparison shared by the six routines: CSTR_LESS_THAN, CSTR_EQUAL,
// CSTR_GREATER_THAN, or 0 for no answer.
int compare(const char* s1, const char* s2, const std::int32_t* flags, charlen n1, charlen n2) {
  if (n1 == 0 && n2 == 0) return plat::CSTR_EQUAL;
  if (n1 == 0 || n2 == 0 || s1 == nullptr || s2 == nullptr) return 0;
  std::uint32_t f = present(flags) ? static_cast<std::uint32_t>(*flags) : 0;
  return plat::CompareStringA(plat::GetUserDefaultLCID(), f, s1, as_int(n1), s2, as_int(n2));
}

constexpr std::int32_t kDefaultToUnicode = 1;        // precomposed
constexpr std::int32_t kDefaultToMultibyte = 0x220;  // composite check, separate characters

// The flags of a conversion with the code page: the caller's, or when it
// left them out the routine's default. The UTF code pages take none of the
// default flags (the system refuses them there) and need none: every
// character has its one form in them, so their default is 0. A program
// whose console code page is UTF-8 (as on Linux under a UTF-8 locale)
// converts without naming flags.
std::uint32_t flags_for(std::uint32_t codepage, const std::int32_t* flags, std::int32_t default_flags) {
  if (present(flags)) return static_cast<std::uint32_t>(*flags);
  if (codepage == plat::CP_UTF7 || codepage == plat::CP_UTF8) return 0;
  return static_cast<std::uint32_t>(default_flags);
}

// The elements a conversion may use: the whole array when it is one
// contiguous run, else its first element only.
int usable_elements(const rt::ArrayShape& d) {
  std::ptrdiff_t n = d.upper - d.lower + 1;
  if (n < 1) return 0;
  if (n > 1 && !d.contiguous) return 1;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

std::int32_t negated_last_error() { return -static_cast<std::int32_t>(plat::GetLastError()); }

}  // namespace

DRAVPORT_ENTRY std::int32_t MBLGE(const char* a, const char* b, const std::int32_t* f, charlen na, charlen nb) {
  int r = compare(a, b, f, na, nb);
  return r == plat::CSTR_EQUAL || r == plat::CSTR_GREATER_THAN;
}

DRAVPORT_ENTRY std::int32_t MBLGT(const char* a, const char* b, const std::int32_t* f, charlen na, charlen nb) {
  return compare(a, b, f, na, nb) == plat::CSTR_GREATER_THAN;
}

DRAVPORT_ENTRY std::int32_t MBLLE(const char* a, const char* b, const std::int32_t* f, charlen na, charlen nb) {
  int r = compare(a, b, f, na, nb);
  return r == plat::CSTR_EQUAL || r == plat::CSTR_LESS_THAN;
}

DRAVPORT_ENTRY std::int32_t MBLLT(const char* a, const char* b, const std::int32_t* f, charlen na, charlen nb) {
  return compare(a, b, f, na, nb) == plat::CSTR_LESS_THAN;
}

DRAVPORT_ENTRY std::int32_t MBLEQ(const char* a, const char* b, const std::int32_t* f, charlen na, charlen nb) {
  return compare(a, b, f, na, nb) == plat::CSTR_EQUAL;
}

DRAVPORT_ENTRY std::int32_t MBLNE(const char* a, const char* b, const std::int32_t* f, charlen na, charlen nb) {
  int r = compare(a, b, f, na, nb);
  return r == plat::CSTR_LESS_THAN || r == plat::CSTR_GREATER_THAN;
}

DRAVPORT_ENTRY std::int32_t MBCONVERTMBTOUNICODE(const char* mbstr, dravport_array* unistr,
                                                 const std::int32_t* flags, charlen mbstr_len) {
  if (mbstr_len < 1) return 0;
  if (mbstr == nullptr || !present(unistr) || unistr->base == nullptr)
    return -static_cast<std::int32_t>(plat::kErrorInvalidParameter);
  const rt::ArrayShape d = rt::shape_of(*unistr);
  int room = usable_elements(d);
  // No room at all is too small an array (the system would only measure).
  if (room == 0) return -static_cast<std::int32_t>(plat::kErrorInsufficientBuffer);
  std::uint32_t codepage = plat::GetConsoleCP();
  int n = plat::MultiByteToWideChar(codepage, flags_for(codepage, flags, kDefaultToUnicode), mbstr,
                                    as_int(mbstr_len), static_cast<char16_t*>(d.base), room);
  return n != 0 ? n : negated_last_error();
}

DRAVPORT_ENTRY std::int32_t MBCONVERTUNICODETOMB(const dravport_array* unistr, char* mbstr,
                                                 const std::int32_t* flags, charlen mbstr_len) {
  if (!present(unistr) || unistr->base == nullptr || mbstr == nullptr)
    return -static_cast<std::int32_t>(plat::kErrorInvalidParameter);
  if (mbstr_len == 0) return -static_cast<std::int32_t>(plat::kErrorInsufficientBuffer);
  const rt::ArrayShape d = rt::shape_of(*unistr);
  std::uint32_t codepage = plat::GetConsoleCP();
  int n = plat::WideCharToMultiByte(codepage, flags_for(codepage, flags, kDefaultToMultibyte),
                                    static_cast<const char16_t*>(d.base), usable_elements(d), mbstr,
                                    as_int(mbstr_len), nullptr, nullptr);
  return n != 0 ? n : negated_last_error();
}
