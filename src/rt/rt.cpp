// The parts of the Fortran run-time interface that do not depend on the host.
#include "rt/rt.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/byte_search.h"
#include "platform/errors.h"

namespace rt {

// The flag argument is ignored, and code is passed to plat::exit as is.
void f_stop(int code, int /*flag*/) { plat::exit(code); }

// A null status pointer ends the process with status 0.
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

// Scans the table in order for the number. strncpy does not terminate a text that fills all 95
// bytes, so byte 95 is set to zero explicitly. A null buffer or a number absent from the table
// returns 1 and writes nothing.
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

int s_resolve(const char* subject, char* before, const char* separator, char* after) {
  // A search linear in both texts (a strstr may take time in the product of
  // the two lengths on texts of repeated bytes).
  const std::size_t length = std::strlen(separator);
  const std::size_t at = dravport::first_occurrence(reinterpret_cast<const unsigned char*>(subject),
                                                    std::strlen(subject),
                                                    reinterpret_cast<const unsigned char*>(separator), length);
  // first_occurrence is read as a 1-based index, with 0 meaning no match. For example, subject
  // "key=val" with separator "=" gives at 4, so head is 3: before gets "key", and after gets the
  // text from offset 4, "val".
  if (at == 0) return 1;
  const std::size_t head = at - 1;
  // before is filled only when the separator was found, so both outputs stay untouched on a miss.
  std::memcpy(before, subject, head);
  before[head] = '\0';
  std::strcpy(after, subject + head + length);
  return 0;
}

const char* s_concat(const char* a, const char* b) {
  // Each thread keeps one buffer that is reused, so the next call on that thread overwrites the
  // text and may move it.
  thread_local std::string joined;
  joined.assign(a);
  joined.append(b);
  return joined.c_str();
}

void f90_freespace(void* storage) { std::free(storage); }

}  // namespace rt
