// The unit routines' view of a unit, for the length of one routine.
#pragma once

#include <cstdint>
#include <cstdio>

#include "rt/rt.h"

namespace dravport::files {

// A unit looked up when made and handed back to the Fortran run-time when
// destroyed: its C stream (null when the unit is not open) and its C
// descriptor (0 when the unit is not open, which is standard input's).
// Ends the process for a unit that is not open (error 1002), saying why
// where the program's run-time has it open but its file cannot be reached.
[[noreturn]] void unit_not_open(std::int32_t unit);
// Where the unit is open but its file cannot be reached, says so on
// standard error; true then.
bool report_unreachable(std::int32_t unit);

class UnitAccess {
 public:
  explicit UnitAccess(std::int32_t number)
      : number_(number), record_(rt::f_locatefd(number)) {}
  ~UnitAccess() {
    if (record_) rt::f_releasefd(number_);
  }
  UnitAccess(const UnitAccess&) = delete;
  UnitAccess& operator=(const UnitAccess&) = delete;

  bool open() const { return record_ != nullptr; }
  std::FILE* stream() const { return record_ ? reinterpret_cast<std::FILE*>(record_->file) : nullptr; }
  int descriptor() const { return record_ ? record_->descriptor : 0; }

 private:
  std::int32_t number_;
  const rt::UnitRecord* record_;
};

}  // namespace dravport::files
