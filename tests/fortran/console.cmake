# The general utilities end to end from Fortran.
set(dir ${CMAKE_CURRENT_LIST_DIR})
dravport_fortran_test(NAME console_utilities SOURCE ${dir}/console.f90
  EXPECT_STDOUT ${dir}/console.stdout EXPECT_STDERR ${dir}/console.stderr)

# The keyboard routines from Fortran need a terminal: the unit tests run
# this program on pseudo-terminals of their own.
add_executable(f_console_keys ${dir}/console_keys.f90)
target_link_libraries(f_console_keys PRIVATE ${DRAVPORT_FORTRAN_LIBS})
add_dependencies(f_console_keys dravport_fortran)
target_include_directories(f_console_keys PRIVATE ${DRAVPORT_MODULE_DIR})
set_target_properties(f_console_keys PROPERTIES LINKER_LANGUAGE Fortran)
if(TARGET test_console_terminal_posix)
  add_dependencies(test_console_terminal_posix f_console_keys)
  target_compile_definitions(test_console_terminal_posix PRIVATE
    CONSOLE_KEYS_PROGRAM="$<TARGET_FILE:f_console_keys>")
endif()
