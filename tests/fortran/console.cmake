# The general utilities end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME console_utilities SOURCE ${dir}/console.f90
  EXPECT_STDOUT ${dir}/console.stdout EXPECT_STDERR ${dir}/console.stderr)
