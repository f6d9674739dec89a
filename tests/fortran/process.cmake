# Environment, processes, signals and identity, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
# The program is told its system: the command interpreter differs, and on
# Windows GETENV reads the C run-time's own table, which SETENVQQ does not
# change.
if(WIN32)
  set(system windows)
else()
  set(system linux)
endif()
dravport_fortran_test(NAME process SOURCE ${dir}/process.f90 ARGS ${system}
  ENV DRAVPORT_TEST_DIR=${CMAKE_CURRENT_BINARY_DIR})
# 1007 as an exit status: Linux keeps its low 8 bits, 239.
dravport_fortran_test(NAME process_getenv_missing SOURCE ${dir}/process_getenv_missing.f90
  EXPECT_RC 239 EXPECT_STDOUT ${dir}/process_getenv_missing.stdout
  EXPECT_STDERR ${dir}/process_getenv_missing.stderr)
# The program's own output comes before its children's. The library writes
# out the units of gfortran's run-time, which it can call; flang's run-time
# is linked into the program, out of the library's reach, so with flang
# only the C streams are written out first.
if(CMAKE_Fortran_COMPILER_ID STREQUAL "GNU")
  dravport_fortran_test(NAME process_order SOURCE ${dir}/process_order.f90 ARGS ${system}
    ENV DRAVPORT_TEST_DIR=${CMAKE_CURRENT_BINARY_DIR} EXPECT_STDOUT ${dir}/process_order.stdout)
endif()
# A program named without a directory is run from the current directory
# before PATH; the test writes Linux shell scripts as its programs.
if(NOT WIN32)
  dravport_fortran_test(NAME process_here SOURCE ${dir}/process_here.f90
    ENV DRAVPORT_TEST_DIR=${CMAKE_CURRENT_BINARY_DIR} EXPECT_STDOUT ${dir}/process_here.stdout)
endif()
# SIGNALQQ with the SIG$ constants (INTEGER(4)) and INTEGER(2) numbers.
dravport_fortran_test(NAME signals SOURCE ${dir}/signals.f90 EXPECT_STDOUT ${dir}/signals.stdout)
if(CMAKE_Fortran_COMPILER_ID STREQUAL "GNU")
  target_compile_options(f_signals PRIVATE -fdollar-ok)
endif()
