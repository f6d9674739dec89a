# The floating-point environment, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME fpu_flags SOURCE ${dir}/fpu_flags.f90
  EXPECT_STDOUT ${dir}/fpu_flags.stdout EXPECT_STDERR ${dir}/fpu_empty.stderr)
dravport_fortran_test(NAME fpu_handler SOURCE ${dir}/fpu_handler.f90
  EXPECT_STDOUT ${dir}/fpu_handler.stdout EXPECT_STDERR ${dir}/fpu_empty.stderr)
