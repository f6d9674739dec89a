# The date and time routines end to end from Fortran, on a clock stopped at
# a known instant in a known zone.
set(dir ${CMAKE_CURRENT_LIST_DIR})
find_library(FAKETIME_LIBRARY NAMES libfaketime.so.1 PATH_SUFFIXES faketime)
if(FAKETIME_LIBRARY)
  dravport_fortran_test(NAME time_dates SOURCE ${dir}/time_dates.f90
    ENV TZ=America/New_York "FAKETIME=2026-02-05 07:08:09" LD_PRELOAD=${FAKETIME_LIBRARY}
        FAKETIME_DONT_FAKE_MONOTONIC=1
    EXPECT_STDOUT ${dir}/time_dates.stdout EXPECT_STDERR ${dir}/time_dates.stderr)
else()
  message(WARNING "libfaketime not found: the Fortran date test is not built")
endif()
# The routines that take their instant from the caller, in a zone both
# systems' C libraries read from TZ: no fixed clock needed, so it runs on
# Windows too.
dravport_fortran_test(NAME time_zone SOURCE ${dir}/time_zone.f90 ENV TZ=EST5EDT
  EXPECT_STDOUT ${dir}/time_zone.stdout EXPECT_STDERR ${dir}/time_zone.stderr)
