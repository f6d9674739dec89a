# Bad input and floating-point traps from Fortran, end to end.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME robust SOURCE ${dir}/robust.f90
  EXPECT_STDOUT ${dir}/robust.stdout EXPECT_STDERR ${dir}/fpu_empty.stderr)
