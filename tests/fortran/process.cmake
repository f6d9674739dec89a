# Environment, processes, signals and identity, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
# Written for Linux: GETENV sees what SETENVQQ sets (one environment there;
# on Windows GETENV reads the C run-time's own table), and the programs it
# runs are POSIX shell commands. Windows needs a program of its own.
if(NOT WIN32)
  dravport_fortran_test(NAME process SOURCE ${dir}/process.f90
    ENV DRAVPORT_TEST_DIR=${CMAKE_CURRENT_BINARY_DIR})
endif()
# 1007 as an exit status: Linux keeps its low 8 bits, 239.
dravport_fortran_test(NAME process_getenv_missing SOURCE ${dir}/process_getenv_missing.f90
  EXPECT_RC 239 EXPECT_STDOUT ${dir}/process_getenv_missing.stdout
  EXPECT_STDERR ${dir}/process_getenv_missing.stderr)
