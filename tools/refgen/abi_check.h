// The ABI check: every interface body of a target's module that binds a C
// name, held against the header's prototype of that name as the target's
// compiler reads the header. Each argument must agree in count, type, size
// and passing (by value or by address); so must the result, and the type of
// each CHARACTER argument's length (64 bits on x86_64 and aarch64, 32 bits
// on i686). Two differences the machine does not see are allowed: a
// subroutine that calls a function of an integer or address result, and an
// integer result narrower in Fortran than in C (the caller keeps the low
// bytes of the register).
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "c_header.h"
#include "fortran_source.h"

namespace refgen {

struct Target {
  std::string name;                  // linux-x86_64, linux-aarch64, windows-x86_64, windows-i686
  std::set<std::string> macros;      // what its C compiler defines, as the header tests them
  int address_size;                  // bytes of an address, intptr_t and size_t
  int long_size;                     // bytes of C's long
  bool x87_results;                  // every real result comes back in the x87 register
  std::vector<std::string> modules;  // the module's sources, in fortran/
};

const std::vector<Target>& targets();
const Target* find_target(const std::string& name);

// What one side passes in one place: its class and size in bytes.
struct Slot {
  enum Class { kNone, kInteger, kReal, kAny, kRecord, kAddress, kDescriptor, kUnknown };
  Class cls = kNone;
  int size = 0;
  std::string text;  // as written, for the report
};
Slot fortran_slot(const std::string& type, const Target& t);
Slot c_slot(const std::string& type, const Header& h, const Target& t);

// The problems of one binding, each a sentence; none when it agrees.
std::vector<std::string> check_binding(const Binding& b, const Header& h, const Target& t);

// Checks every binding of the target's module (in dir) against the header;
// names in `foreign` are the C run-time's or the system's, which the header
// does not declare. Returns the problems, each "where: what".
std::vector<std::string> check_abi(const Target& t, const std::filesystem::path& module_dir,
                                   const std::filesystem::path& header, const std::set<std::string>& foreign);

}  // namespace refgen
