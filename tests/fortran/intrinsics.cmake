# The bit and numeric routines and the random-number generators, end to end.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME intrinsics SOURCE ${dir}/intrinsics.f90
  EXPECT_STDOUT ${dir}/intrinsics.stdout EXPECT_STDERR ${dir}/intrinsics.stderr)
# 1007 as an exit status: Linux keeps its low 8 bits, 239.
dravport_fortran_test(NAME intrinsics_badflag SOURCE ${dir}/intrinsics_badflag.f90
  EXPECT_RC 239 EXPECT_STDOUT ${dir}/intrinsics_badflag.stdout EXPECT_STDERR ${dir}/intrinsics_badflag.stderr)
# The standard names under "use dravport": the compiler's meaning and kinds.
dravport_fortran_test(NAME standard_names SOURCE ${dir}/standard_names.f90
  EXPECT_STDOUT ${dir}/standard_names.stdout)
