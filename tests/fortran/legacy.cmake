# A program written the way legacy programs are, changed only in its USE
# line (the '$' names need -fdollar-ok with gfortran), run in a scratch
# directory it is given. Its commands are POSIX shell commands: Linux only.
# It calls FDATE as a function, which reaches gfortran's own FDATE (a
# module cannot give one name as a function and a subroutine): gfortran
# only.
if(NOT WIN32 AND CMAKE_Fortran_COMPILER_ID STREQUAL "GNU")
  set(dir ${CMAKE_CURRENT_LIST_DIR})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/legacy_work)
  file(MAKE_DIRECTORY ${work})
  dravport_fortran_test(NAME legacy SOURCE ${dir}/legacy.f90 ARGS ${work} second
    EXPECT_STDOUT ${dir}/legacy.stdout)
  target_compile_options(f_legacy PRIVATE -fdollar-ok)
endif()
