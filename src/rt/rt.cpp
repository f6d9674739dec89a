// The parts of the Fortran run-time interface that do not depend on the host.
#include "rt/rt.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/errors.h"

namespace rt {

void f_stop(int code, int /*flag*/) { plat::exit(code); }

void f_exitcode(const std::int32_t* status) { plat::exit(status ? *status : 0); }

namespace {

struct Message {
  int number;
  const char* text;
};

// Texts of the run-time error numbers this run-time knows.
constexpr Message kMessages[] = {
    {101, "format syntax error"},
    {102, "illegal unit number"},
    {103, "formatted I/O not allowed on this unit"},
    {104, "unformatted I/O not allowed on this unit"},
    {105, "direct access not allowed on this unit"},
    {106, "sequential access not allowed on this unit"},
    {107, "cannot backspace this file"},
    {108, "off beginning of record"},
    {109, "cannot stat the file"},
    {110, "no * after repeat count"},
    {111, "record too long"},
    {112, "error in input conversion"},
    {113, "end of file"},
    {114, "illegal input for namelist"},
    {115, "out of free space"},
    {116, "unit not connected"},
    {117, "read unexpected character"},
    {118, "illegal logical input field"},
    {119, "file already exists"},
    {120, "file not found"},
    {121, "cannot open the file"},
    {122, "too many units open"},
    {123, "record number out of range"},
    {124, "invalid OPEN specifier"},
    {125, "invalid CLOSE specifier"},
    {126, "integer overflow on input"},
    {127, "real overflow on input"},
    {128, "write past the end of a fixed-length record"},
    {129, "input record too short"},
    {130, "file is read-only"},
};

}  // namespace

int f_fiomess(int number, char* buffer96) {
  if (buffer96 == nullptr) return 1;
  for (const Message& m : kMessages) {
    if (m.number == number) {
      std::strncpy(buffer96, m.text, 95);
      buffer96[95] = '\0';
      return 0;
    }
  }
  return 1;
}

namespace {

constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

// Where wanted (m bytes, m > 0) first occurs in text (n bytes), or kAbsent:
// the prefix-table search, in time n + m whatever the texts (a strstr may
// take time in the product of the two lengths on texts of repeated bytes).
std::size_t first_occurrence(const char* text, std::size_t n, const char* wanted, std::size_t m) {
  if (m > n) return kAbsent;
  std::size_t small[256];
  std::unique_ptr<std::size_t[]> large;
  std::size_t* border = small;
  if (m > sizeof small / sizeof *small) {
    large.reset(new (std::nothrow) std::size_t[m]);
    if (large == nullptr) {
      const char* hit = std::strstr(text, wanted);
      return hit ? static_cast<std::size_t>(hit - text) : kAbsent;
    }
    border = large.get();
  }
  // border[j]: the length of the longest proper prefix of wanted[0..j] that
  // also ends it.
  border[0] = 0;
  for (std::size_t j = 1, k = 0; j < m; ++j) {
    while (k > 0 && wanted[j] != wanted[k]) k = border[k - 1];
    if (wanted[j] == wanted[k]) ++k;
    border[j] = k;
  }
  for (std::size_t i = 0, k = 0; i < n; ++i) {
    while (k > 0 && text[i] != wanted[k]) k = border[k - 1];
    if (text[i] == wanted[k] && ++k == m) return i + 1 - m;
  }
  return kAbsent;
}

}  // namespace

int s_resolve(const char* subject, char* before, const char* separator, char* after) {
  const std::size_t length = std::strlen(separator);
  const std::size_t head =
      length == 0 ? 0 : first_occurrence(subject, std::strlen(subject), separator, length);
  if (head == kAbsent) return 1;
  std::memcpy(before, subject, head);
  before[head] = '\0';
  std::strcpy(after, subject + head + length);
  return 0;
}

const char* s_concat(const char* a, const char* b) {
  thread_local std::string joined;
  joined.assign(a);
  joined.append(b);
  return joined.c_str();
}

void f90_freespace(void* storage) { std::free(storage); }

}  // namespace rt
