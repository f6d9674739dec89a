# Byte and position routines through the Fortran run-time's own unit calls.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME units_direct SOURCE ${dir}/units_direct.f90
  EXPECT_STDOUT ${dir}/units_direct.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
# The program's statements and the byte routines taking turns on one unit.
dravport_fortran_test(NAME units_interleave SOURCE ${dir}/units_interleave.f90
  EXPECT_STDOUT ${dir}/units_interleave.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
