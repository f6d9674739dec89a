# The Windows suite, cross-built with the mingw-w64 tool chain and run under
# Wine (the tool-chain file makes Wine the emulator of every test command).

include(${CMAKE_CURRENT_SOURCE_DIR}/googletest_source.cmake)

# The tool chain's run-time DLLs that the Fortran programs need, copied
# beside them and libdravport.dll, as a program is shipped on Windows. The
# GCC run-time unwinds with DWARF tables on 32 bits, with the system's
# tables (SEH) on 64.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(DRAVPORT_GCC_DLL libgcc_s_seh-1.dll)
else()
  set(DRAVPORT_GCC_DLL libgcc_s_dw2-1.dll)
endif()
foreach(dll IN ITEMS libgfortran-5.dll libquadmath-0.dll ${DRAVPORT_GCC_DLL} libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_Fortran_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}")
    find_file(path_${dll} ${dll} PATHS /usr/${DRAVPORT_MINGW_TRIPLE}/lib /usr/${DRAVPORT_MINGW_TRIPLE}/bin
      NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(path "${path_${dll}}")
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "the tool chain's ${dll} is missing")
  endif()
  file(COPY ${path} DESTINATION ${CMAKE_BINARY_DIR}/bin)
endforeach()
set(DRAVPORT_WINE_ENV "WINEDEBUG=-all")

# ---- the DLL's export directory ----------------------------------------------------
find_program(DRAVPORT_OBJDUMP NAMES ${DRAVPORT_MINGW_TRIPLE}-objdump objdump REQUIRED)
add_test(NAME exports.directory
  COMMAND ${CMAKE_COMMAND}
    -DOBJDUMP=${DRAVPORT_OBJDUMP}
    -DLIBRARY=$<TARGET_FILE:dravport>
    -DEXPECTED=${GEN_DIR}/exports.txt
    -DGROUPS=${GEN_DIR}/groups.txt
    -DENTRIES=${DRAVPORT_EXPORT_ENTRIES}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_exports_win32.cmake)

# ---- unit tests ------------------------------------------------------------------
# Each test file is one test here (starting Wine for every test case would
# cost more than the cases themselves). Files whose subject exists on Linux
# only are left out, each with its reason.
set(DRAVPORT_UNIT_TESTS_LINUX_ONLY
  test_console_terminal_posix  # drives the keyboard through a pseudo-terminal
  test_units_tty_posix    # terminal names of units on a pseudo-terminal
  test_units_posix        # units on a pseudo-terminal (Wine gives a test no console)
  test_units_status_posix # file owners with user and group numbers beyond 16 bits (chown)
  test_files_platform_posix  # the Linux file layer: drive letters mapped to directories, renaming without replacing, the C run-time search table
  test_files_dirs_posix   # drive letters mapped to directories (DRAVPORT_DRIVE_<X>); a current directory beyond 259 characters
  test_files_rename_posix # the read-only attribute as the mode's write bits
  test_files_search_posix # searches read whole at once; the colon as a search-path separator
  test_soak_posix         # counts the C library's heap (mallinfo2) and the process's descriptors
  test_process_identity_posix  # real and effective user numbers, the password database, UTS namespaces
  test_platform_handles_posix  # the Linux layer's own handle table and tokens (Windows's are the system's)
  test_platform_errors_posix  # the Linux layer's error map: the host's errno values
  test_out_of_memory_posix  # the Linux layer's own allocations, made to fail one by one
  test_system_call_failures_posix  # the Linux layer's table of system calls, each made to fail in turn
  test_process_processes_posix  # the POSIX shell's commands, /proc, zombies, user numbers, timers
  test_threads_posix      # threads that fork children without a program while others call the library
  test_files_long_paths_posix  # absolute names past the system's path limit in a deep tree (openat, unlinkat)
  test_units_threads_posix  # C streams connected to units (a Linux export), the compiler's run-time loaded by name
  test_time_platform_posix  # the zone database's names and POSIX zone rules, the Linux token's privileges
  test_mb_posix           # the user's locale from the locale variables (LANG)
  test_nls_posix          # the user's locale and the local zone from the environment (LANG, TZ)
  test_nls_platform_posix  # the user's locale from the locale variables, and the code pages that follow it
)
# Files whose routines work in the console's code pages: Windows gives every
# console program a console, Wine only one that runs on a terminal, so
# these run on a pseudo-terminal; and with English (United States) as the
# user's locale, which Wine takes from the locale variables.
set(DRAVPORT_UNIT_TESTS_CONSOLE test_mb test_nls test_nls_platform)
find_program(DRAVPORT_SCRIPT script REQUIRED)
# Arrays in the library's descriptor: the run-time's own on 32 bits,
# gfortran's on 64.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(DRAVPORT_TEST_ARRAYS unit/support/arrays_gfortran.cpp)
else()
  set(DRAVPORT_TEST_ARRAYS unit/support/arrays_win32.cpp)
endif()
add_library(dravport_test_support STATIC unit/support/child_win32.cpp unit/support/system_win32.cpp
  ${DRAVPORT_TEST_ARRAYS})
target_include_directories(dravport_test_support PUBLIC unit)
target_link_libraries(dravport_test_support PUBLIC dravport_internal gtest)

file(GLOB UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/test_*.cpp)
foreach(src IN LISTS UNIT_TESTS)
  get_filename_component(name ${src} NAME_WE)
  if(name IN_LIST DRAVPORT_UNIT_TESTS_LINUX_ONLY)
    continue()
  endif()
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE dravport_test_support gtest_main gmock)
  # Everything linked in: the tests need no DLL of the tool chain.
  target_link_options(${name} PRIVATE -static)
  if(name MATCHES "^test_(fpu_|signals_fpe)")
    # The floating-point tests compute in both units, as on x86_64: double
    # in the SSE unit, long double in the x87 unit.
    target_compile_options(${name} PRIVATE -msse2 -mfpmath=sse)
  endif()
  if(name MATCHES "^test_bad_input_")
    # The 32-bit compiler takes a guarded buffer's size (n + 64 bytes, n
    # small) for one that may wrap, and warns of a memset it cannot prove.
    target_compile_options(${name} PRIVATE -Wno-stringop-overflow)
  endif()
  if(name IN_LIST DRAVPORT_UNIT_TESTS_CONSOLE)
    add_test(NAME unit.${name}
      COMMAND ${DRAVPORT_SCRIPT} -qec "LANG=C LC_ALL= LC_CTYPE= LC_MESSAGES= ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>" /dev/null)
    # Each call on Wine's console costs milliseconds (microseconds on
    # Windows), and the multibyte routines ask for its code page each time.
    set_tests_properties(unit.${name} PROPERTIES TIMEOUT 900)
  else()
    add_test(NAME unit.${name} COMMAND ${name})
    set_tests_properties(unit.${name} PROPERTIES TIMEOUT 300)
  endif()
  if(name STREQUAL "test_fpu_handler")
    # Alone: once, with another test running beside it under wine64, x87
    # traps came back without the masked result (the state Wine saves for
    # the x87 unit under load); on its own it has always passed.
    set_tests_properties(unit.${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()

# Applied once every test is declared.
function(dravport_windows_tests_done)
  get_property(tests DIRECTORY PROPERTY TESTS)
  set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${DRAVPORT_WINE_ENV}")
endfunction()
