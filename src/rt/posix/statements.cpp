// The library stands between a program and its Fortran run-time's READ,
// OPEN and CLOSE statements: the program's calls of the run-time's entry
// points for them come here first (the library comes before the run-time
// in the program's list of libraries), are noted, and go on to the
// run-time. A READ may leave bytes read ahead in the run-time's buffer,
// which the byte routines must give back before they read or write; an
// OPEN or CLOSE changes what a unit number stands for. Where the program's
// calls do not come here, the byte routines ask the run-time every time
// (rt::unit_files::statements_noted).
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/abi.h"
#include "rt/rt.h"
#include "rt/unit_files.h"

namespace {

// The version of the run-time's entry points that programs call (the
// export table defines this library's under the same).
constexpr const char* kRuntimeVersion = "GFORTRAN_8";

// What every statement's parameter block begins with: flags, then the unit
// number.
struct StatementHead {
  std::int32_t flags;
  std::int32_t unit;
};

using Statement = void (*)(void* parameters);

// The run-time's own entry point of the name (the next definition after
// this library's).
Statement next_definition(const char* name) {
  auto next = reinterpret_cast<Statement>(dlsym(RTLD_NEXT, name));
  if (next == nullptr) {
    // Only a program compiled for the run-time calls these: its run-time is
    // loaded. Going on without it would drop the statement.
    std::fprintf(stderr, "dravport: the Fortran run-time's %s is not found\n", name);
    std::abort();
  }
  return next;
}

int unit_of(const void* parameters) {
  StatementHead head;
  std::memcpy(&head, parameters, sizeof head);
  return head.unit;
}

}  // namespace

DRAVPORT_ENTRY void _gfortran_st_read(void* parameters) {
  static const Statement next = next_definition("_gfortran_st_read");
  rt::note_read_statement(unit_of(parameters));
  next(parameters);
}

DRAVPORT_ENTRY void _gfortran_st_open(void* parameters) {
  static const Statement next = next_definition("_gfortran_st_open");
  rt::note_connection_change(unit_of(parameters));
  next(parameters);
  rt::note_connection_change(unit_of(parameters));
}

DRAVPORT_ENTRY void _gfortran_st_close(void* parameters) {
  static const Statement next = next_definition("_gfortran_st_close");
  rt::note_connection_change(unit_of(parameters));
  next(parameters);
}

namespace rt::unit_files {

// The program's calls name the run-time's version of each entry point: they
// come here where the process finds this library's definition of that
// version first. (Its address as this library takes it would be the one
// found, whichever that is: the question is which object defines it.)
bool statements_noted() {
  Dl_info mine;
  if (dladdr(reinterpret_cast<void*>(&next_definition), &mine) == 0) return false;
  for (const char* name : {"_gfortran_st_read", "_gfortran_st_open", "_gfortran_st_close"}) {
    Dl_info found;
    void* first = dlvsym(RTLD_DEFAULT, name, kRuntimeVersion);
    if (first == nullptr || dladdr(first, &found) == 0 || found.dli_fbase != mine.dli_fbase) return false;
  }
  return true;
}

}  // namespace rt::unit_files
