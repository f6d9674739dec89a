// Unit lookups in the host program's Fortran run-time.
#include "rt/rt.h"

namespace rt {

// No unit of the host's run-time is reachable yet: every lookup finds no
// open unit, which the callers report as such.
const UnitRecord* f_locatefd(int /*unit*/) { return nullptr; }

int f_flushfile(int unit, std::int32_t* /*status*/) { return f_locatefd(unit) ? 0 : 1; }

}  // namespace rt
