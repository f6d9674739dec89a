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
