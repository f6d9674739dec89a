# Unit I/O and file status, end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME units_stream SOURCE ${dir}/units_stream.f90
  EXPECT_STDOUT ${dir}/units_stream.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
# Process-ending paths: the exit status is the reporter's code & 0xFF
# (1005 -> 237, 1002 -> 234); FLUSH of a unit that is not open exits with
# -1 (255) and prints nothing.
dravport_fortran_test(NAME units_fail_seek SOURCE ${dir}/units_fail.f90 ARGS seek
  EXPECT_RC 237 EXPECT_STDOUT ${dir}/units_fail_seek.stdout EXPECT_STDERR ${dir}/units_fail_seek.stderr)
dravport_fortran_test(NAME units_fail_notopen PROGRAM f_units_fail_seek ARGS notopen
  EXPECT_RC 234 EXPECT_STDOUT ${dir}/units_fail_notopen.stdout EXPECT_STDERR ${dir}/units_fail_notopen.stderr)
dravport_fortran_test(NAME units_fail_negative PROGRAM f_units_fail_seek ARGS negative
  EXPECT_RC 234 EXPECT_STDOUT ${dir}/units_fail_negative.stdout EXPECT_STDERR ${dir}/units_fail_notopen.stderr)
dravport_fortran_test(NAME units_fail_flush PROGRAM f_units_fail_seek ARGS flush
  EXPECT_RC 255 EXPECT_STDOUT ${dir}/units_fail_flush.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
# A program that test_units_tty_posix runs on a pseudo-terminal.
add_executable(f_units_tty ${dir}/units_tty.f90)
target_link_libraries(f_units_tty PRIVATE ${DRAVPORT_FORTRAN_LIBS})
add_dependencies(f_units_tty dravport_fortran)
target_include_directories(f_units_tty PRIVATE ${DRAVPORT_MODULE_DIR})
set_target_properties(f_units_tty PROPERTIES LINKER_LANGUAGE Fortran)
if(TARGET test_units_tty_posix)
  target_compile_definitions(test_units_tty_posix PRIVATE UNITS_TTY_PROGRAM="$<TARGET_FILE:f_units_tty>")
  add_dependencies(test_units_tty_posix f_units_tty)
endif()
# C I/O through the stream of a unit's lookup, handed back with
# dravport_release_unit (a C part of the program does it).
dravport_fortran_test(NAME units_release SOURCE ${dir}/units_release.f90
  EXPECT_STDOUT ${dir}/units_release.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
target_sources(f_units_release PRIVATE ${dir}/units_release_stream.c)
# Every routine on units opened with NEWUNIT=, a C part's lookup among them.
dravport_fortran_test(NAME units_newunit SOURCE ${dir}/units_newunit.f90
  EXPECT_STDOUT ${dir}/units_newunit.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
target_sources(f_units_newunit PRIVATE ${dir}/units_release_stream.c)
# The same inside a formatted record, on a unit open for reading only.
dravport_fortran_test(NAME units_release_record SOURCE ${dir}/units_release_record.f90
  EXPECT_STDOUT ${dir}/units_release_record.stdout EXPECT_STDERR ${dir}/units_empty.stderr)
target_sources(f_units_release_record PRIVATE ${dir}/units_release_stream.c)
