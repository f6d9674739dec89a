# Byte and position routines through the Fortran run-time's own unit calls.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME units_direct SOURCE ${dir}/units_direct.f90
  EXPECT_STDOUT ${dir}/units_direct.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
# The program's statements and the byte routines taking turns on one unit.
dravport_fortran_test(NAME units_interleave SOURCE ${dir}/units_interleave.f90
  EXPECT_STDOUT ${dir}/units_interleave.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
# A unit opened again on another file without a CLOSE (flang's run-time
# refuses an OPEN of a connected unit with another ACTION=, whatever the
# file).
if(CMAKE_Fortran_COMPILER_ID STREQUAL "GNU")
  dravport_fortran_test(NAME units_reopen SOURCE ${dir}/units_reopen.f90
    EXPECT_STDOUT ${dir}/units_reopen.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
endif()
# The same programs where their statements reach gfortran's run-time without
# passing through the library (the run-time named before it when linking):
# the byte routines then ask the run-time for the unit's position on every
# call, and FPUTC checks the descriptor's access on every call.
if(CMAKE_Fortran_COMPILER_ID STREQUAL "GNU")
  foreach(name IN ITEMS units_direct units_interleave units_reopen units_stream)
    add_executable(f_${name}_unnoted ${dir}/${name}.f90)
    target_link_libraries(f_${name}_unnoted PRIVATE gfortran ${DRAVPORT_FORTRAN_LIBS})
    add_dependencies(f_${name}_unnoted dravport_fortran)
    target_include_directories(f_${name}_unnoted PRIVATE ${DRAVPORT_MODULE_DIR})
    set_target_properties(f_${name}_unnoted PROPERTIES LINKER_LANGUAGE Fortran Fortran_PREPROCESS OFF)
    dravport_fortran_test(NAME ${name}_unnoted PROGRAM f_${name}_unnoted
      EXPECT_STDOUT ${dir}/${name}.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
    # A folder of its own: the program's files have the same names as the
    # first program's, which may run at the same time.
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}_unnoted)
    set_tests_properties(fortran.${name}_unnoted PROPERTIES
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}_unnoted)
  endforeach()
endif()
